// GNOME Shell's base class of ES-module extensions, and the legacy form's ExtensionUtils, as far
// as the extension needs them; texts come back untranslated.
export class Extension {
    constructor(metadata) {
        this.metadata = metadata;
    }

    gettext(text) {
        return text;
    }
}

export const extensionUtils = {
    initTranslations() {},
    gettext: text => text,
};
