// PanelMenu.Button: an actor with a popup menu that opens on any button press, unless a
// handler of the `event` signal stops the event first (as Clutter runs them before the class's).
import Clutter from './clutter-stub.js';
import {PopupMenu} from './popup-menu-stub.js';

export class Button {
    constructor(menuAlignment, nameText) {
        this.accessible_name = nameText;
        this.menu = new PopupMenu();
        this.children = [];
        this.handlers = new Map();
        this.destroyed = false;
        this.visible = true;
    }

    add_child(child) {
        this.children.push(child);
    }

    connect(signal, callback) {
        this.handlers.set(signal, callback);
    }

    // What the shell does with an event on the button.
    event(event) {
        const handler = this.handlers.get('event');
        if (handler && handler(this, event) === Clutter.EVENT_STOP)
            return;
        if (event.type() === Clutter.EventType.BUTTON_PRESS)
            this.menu.toggle();
    }

    destroy() {
        this.destroyed = true;
        this.menu.close();
        if (this.onDestroy)
            this.onDestroy();
    }
}
