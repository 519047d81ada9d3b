// The shell's top bar, as far as the extension adds to it: the status area by role.
export const panel = {
    statusArea: {},
    addToStatusArea(role, button) {
        if (this.statusArea[role])
            throw new Error(`a second item for ${role}`);
        this.statusArea[role] = button;
        button.onDestroy = () => delete this.statusArea[role];
        return button;
    },
};
