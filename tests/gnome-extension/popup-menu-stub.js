// The popup menu items the extension builds, as plain objects: their texts, ornaments and
// sensitivity, and `activate()` for a test to choose one.
export const Ornament = {NONE: 0, DOT: 1, CHECK: 2};

class Menu {
    constructor() {
        this.items = [];
        this.isOpen = false;
        this.handlers = new Map();
    }

    addMenuItem(item) {
        this.items.push(item);
    }

    removeAll() {
        this.items = [];
    }

    connect(signal, callback) {
        this.handlers.set(signal, callback);
    }

    open() {
        this._setOpen(true);
    }

    close() {
        this._setOpen(false);
    }

    toggle() {
        this._setOpen(!this.isOpen);
    }

    _setOpen(open) {
        if (open === this.isOpen)
            return;
        this.isOpen = open;
        const handler = this.handlers.get('open-state-changed');
        if (handler)
            handler(this, open);
    }
}

export class PopupMenu extends Menu {}
export class PopupMenuSection extends Menu {}

class Item {
    constructor(text = '', params = {}) {
        this.label = {text};
        this.params = params;
        this.sensitive = true;
        this.ornament = Ornament.NONE;
        this.visible = true;
        this.handlers = new Map();
    }

    connect(signal, callback) {
        this.handlers.set(signal, callback);
    }

    activate() {
        const handler = this.handlers.get('activate');
        if (handler)
            handler(this);
    }

    setSensitive(sensitive) {
        this.sensitive = sensitive;
    }

    setOrnament(ornament) {
        this.ornament = ornament;
    }

    hide() {
        this.visible = false;
    }
}

export class PopupMenuItem extends Item {}
export class PopupSeparatorMenuItem extends Item {}
export class PopupSubMenuMenuItem extends Item {
    constructor(text) {
        super(text);
        this.menu = new Menu();
    }
}
