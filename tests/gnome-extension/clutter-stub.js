// What the extension uses of Clutter, for running it outside GNOME Shell: the event the shell is
// handling is whatever the test puts into `currentEvent`.
const Clutter = {
    EventType: {KEY_PRESS: 3, BUTTON_PRESS: 7, BUTTON_RELEASE: 8},
    ModifierType: {BUTTON1_MASK: 1 << 8},
    ActorAlign: {FILL: 0, START: 1, CENTER: 2, END: 3},
    BUTTON_PRIMARY: 1,
    BUTTON_MIDDLE: 2,
    BUTTON_SECONDARY: 3,
    EVENT_PROPAGATE: false,
    EVENT_STOP: true,
    currentEvent: null,
    get_current_event() {
        return this.currentEvent;
    },
};

export default Clutter;
