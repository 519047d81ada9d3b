
// The shell sets up the texts' gettext domain from metadata.json.
export default class StampletExtension extends Extension {
    enable() {
        this._shell = new StampletShell(text => this.gettext(text));
        this._shell.enable();
    }

    disable() {
        this._shell.disable();
        this._shell = null;
    }
}
