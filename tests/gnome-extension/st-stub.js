// The St actors the top bar item is made of, as plain objects whose properties a test reads.
class Actor {
    constructor(params = {}) {
        this.visible = true;
        this.children = [];
        Object.assign(this, params);
    }

    add_child(child) {
        this.children.push(child);
    }

    hide() {
        this.visible = false;
    }

    show() {
        this.visible = true;
    }
}

const St = {
    BoxLayout: class BoxLayout extends Actor {},
    Icon: class Icon extends Actor {},
    Label: class Label extends Actor {},
};

export default St;
