// Loads one form of Stamplet's GNOME Shell extension outside the shell, against the stand-ins
// next to this file: the module form imports them (its shell imports pointed at them), the
// legacy form gets them as the `imports` the shell would give it.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

import Clutter from './clutter-stub.js';
import St from './st-stub.js';
import {extensionUtils} from './extension-stub.js';
import * as Main from './main-stub.js';
import * as PanelMenu from './panel-menu-stub.js';
import * as PopupMenu from './popup-menu-stub.js';

export {Main};

function read(path) {
    return new TextDecoder().decode(GLib.file_get_contents(path)[1]);
}

export async function loadExtension(form, dir) {
    const metadata = JSON.parse(read(`${dir}/metadata.json`));
    if (form === 'modules') {
        const module = await import(`file://${dir}/extension.js`);
        return new module.default(metadata);
    }
    // The legacy form is a script that GNOME Shell 43 runs with its own `imports`. Its init()
    // must bind its translations, which the shell looks up under the metadata's gettext-domain.
    let boundDomain = null;
    const utils = {
        ...extensionUtils,
        initTranslations(domain) {
            boundDomain = domain ?? metadata['gettext-domain'];
        },
    };
    const imports = {
        gi: {Clutter, Gio, GLib, St},
        misc: {extensionUtils: utils},
        ui: {main: Main, panelMenu: PanelMenu, popupMenu: PopupMenu},
    };
    // eslint-disable-next-line no-new-func
    const init = new Function('imports', `${read(`${dir}/extension.js`)}\nreturn init;`)(imports);
    const extension = init(metadata);
    if (boundDomain !== metadata['gettext-domain']) {
        throw new Error(`init() bound the translations of ${boundDomain}, ` +
            `not of the metadata's gettext-domain ${metadata['gettext-domain']}`);
    }
    return extension;
}
