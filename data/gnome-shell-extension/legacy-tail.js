
function init() {
    // The texts the extension shows of its own, from its gettext domain (metadata.json).
    ExtensionUtils.initTranslations();
    return new StampletShell(text => ExtensionUtils.gettext(text));
}
