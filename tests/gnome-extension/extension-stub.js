// GNOME Shell's base class of ES-module extensions, as far as the pointer extension needs it.
export class Extension {
    constructor(metadata) {
        this.metadata = metadata;
    }
}
