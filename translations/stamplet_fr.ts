<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Stamplet</source>
        <translation>À propos de Stamplet</translation>
    </message>
    <message>
        <source>Shows copied and selected timestamps and time-bearing identifiers as ISO-8601 text in UTC.</source>
        <translation>Affiche les horodatages et les identifiants datés copiés ou sélectionnés sous forme de texte ISO 8601 en UTC.</translation>
    </message>
    <message>
        <source>Licensed under the MIT licence.</source>
        <translation>Distribué sous licence MIT.</translation>
    </message>
</context>
<context>
    <name>AlreadyRunningAlert</name>
    <message>
        <source>Stamplet is already running</source>
        <translation>Stamplet est déjà lancé</translation>
    </message>
    <message>
        <source>Another copy of Stamplet is already running; its clock is in the tray or panel. This one will now quit.</source>
        <translation>Une autre instance de Stamplet est déjà lancée&#xa0;; son horloge se trouve dans la zone de notification ou le panneau. Celle-ci va maintenant se fermer.</translation>
    </message>
</context>
<context>
    <name>EpochKind</name>
    <message>
        <source>Unix seconds</source>
        <translation>secondes Unix</translation>
    </message>
    <message>
        <source>Unix seconds with a fraction</source>
        <translation>secondes Unix avec décimales</translation>
    </message>
    <message>
        <source>Unix milliseconds</source>
        <translation>millisecondes Unix</translation>
    </message>
    <message>
        <source>Unix microseconds</source>
        <translation>microsecondes Unix</translation>
    </message>
    <message>
        <source>Object id</source>
        <translation>identifiant d&apos;objet</translation>
    </message>
    <message>
        <source>ULID</source>
        <translation>ULID</translation>
    </message>
    <message>
        <source>UUID version 1</source>
        <translation>UUID version 1</translation>
    </message>
    <message>
        <source>UUID version 6</source>
        <translation>UUID version 6</translation>
    </message>
    <message>
        <source>UUID version 7</source>
        <translation>UUID version 7</translation>
    </message>
    <message>
        <source>Snowflake id (Twitter epoch)</source>
        <translation>identifiant Snowflake (époque Twitter)</translation>
    </message>
    <message>
        <source>Unix nanoseconds</source>
        <translation>nanosecondes Unix</translation>
    </message>
    <message>
        <source>Snowflake id (Discord epoch)</source>
        <translation>identifiant Snowflake (époque Discord)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>inconnu</translation>
    </message>
</context>
<context>
    <name>GnomeShellPointerWatch</name>
    <message>
        <source>The selection tooltip needs Stamplet&apos;s GNOME Shell extension: %1</source>
        <extracomment>%1 is the command that enables the extension, which the user may copy into a terminal</extracomment>
        <translation>L&apos;infobulle de sélection a besoin de l&apos;extension GNOME Shell de Stamplet&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>InstantDetails</name>
    <message>
        <source>Kind: %1</source>
        <extracomment>What the copied text was read as: &quot;Kind: Unix seconds&quot;</extracomment>
        <translation>Type&#xa0;: %1</translation>
    </message>
    <message>
        <source>Local: %1</source>
        <extracomment>The instant in the user&apos;s time zone: &quot;Local: 2023-11-15T03:43:20+05:30 (IST)&quot;</extracomment>
        <translation>Heure locale&#xa0;: %1</translation>
    </message>
    <message>
        <source>When: %1</source>
        <extracomment>How far the instant is from now: &quot;When: 3 years ago&quot;, &quot;When: in 2 hours&quot;</extracomment>
        <translation>Quand&#xa0;: %1</translation>
    </message>
    <message>
        <source>Or as %1: %2</source>
        <extracomment>Another reading of the same text, %1 its kind and %2 its instant in UTC: &quot;Or as Unix nanoseconds: 2023-11-14T22:13:20.000Z&quot;</extracomment>
        <translation>Ou en %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>UTC: %1</source>
        <extracomment>The instant in UTC, shown when the tray&apos;s title is in another zone: &quot;UTC: 2023-11-14T22:13:20Z&quot;</extracomment>
        <translation>UTC&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message numerus="yes">
        <source>%n years ago</source>
        <comment>%n year ago</comment>
        <translation>
            <numerusform>il y a %n an</numerusform>
            <numerusform>il y a %n ans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n years</source>
        <comment>in %n year</comment>
        <translation>
            <numerusform>dans %n an</numerusform>
            <numerusform>dans %n ans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months ago</source>
        <comment>%n month ago</comment>
        <translation>
            <numerusform>il y a %n mois</numerusform>
            <numerusform>il y a %n mois</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n months</source>
        <comment>in %n month</comment>
        <translation>
            <numerusform>dans %n mois</numerusform>
            <numerusform>dans %n mois</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <comment>%n day ago</comment>
        <translation>
            <numerusform>il y a %n jour</numerusform>
            <numerusform>il y a %n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <comment>in %n day</comment>
        <translation>
            <numerusform>dans %n jour</numerusform>
            <numerusform>dans %n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <comment>%n hour ago</comment>
        <translation>
            <numerusform>il y a %n heure</numerusform>
            <numerusform>il y a %n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hours</source>
        <comment>in %n hour</comment>
        <translation>
            <numerusform>dans %n heure</numerusform>
            <numerusform>dans %n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <comment>%n minute ago</comment>
        <translation>
            <numerusform>il y a %n minute</numerusform>
            <numerusform>il y a %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minutes</source>
        <comment>in %n minute</comment>
        <translation>
            <numerusform>dans %n minute</numerusform>
            <numerusform>dans %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <comment>%n second ago</comment>
        <translation>
            <numerusform>il y a %n seconde</numerusform>
            <numerusform>il y a %n secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n seconds</source>
        <comment>in %n second</comment>
        <translation>
            <numerusform>dans %n seconde</numerusform>
            <numerusform>dans %n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>Less than a second away from the current time</extracomment>
        <translation>maintenant</translation>
    </message>
</context>
<context>
    <name>SelectionTooltipNotice</name>
    <message>
        <source>The selection tooltip shows its pill through Xwayland, which does not run.</source>
        <translation>L&apos;infobulle de sélection s&apos;affiche par Xwayland, qui n&apos;est pas lancé.</translation>
    </message>
    <message>
        <source>This Wayland compositor offers no data-control and no X server runs, so copies made in other apps and selections are not seen.</source>
        <translation>Ce compositeur Wayland n&apos;offre pas data-control et aucun serveur X n&apos;est lancé&#xa0;: les copies faites dans d&apos;autres applications et les sélections restent invisibles.</translation>
    </message>
    <message>
        <source>The selection tooltip needs Xwayland in a Wayland session.</source>
        <translation>L&apos;infobulle de sélection a besoin de Xwayland dans une session Wayland.</translation>
    </message>
    <message>
        <source>The selection tooltip needs an X11 session with XInput 2.1.</source>
        <translation>L&apos;infobulle de sélection a besoin d&apos;une session X11 avec XInput 2.1.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Launch at login</source>
        <translation>Lancer à la connexion</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Paramètres…</translation>
    </message>
    <message>
        <source>About Stamplet</source>
        <translation>À propos de Stamplet</translation>
    </message>
    <message>
        <source>Quit Stamplet</source>
        <translation>Quitter Stamplet</translation>
    </message>
    <message>
        <source>Launch at login could not be turned on.</source>
        <extracomment>A message box&apos;s text when the login item could not be switched; the system&apos;s reason follows</extracomment>
        <translation>Le lancement à la connexion n&apos;a pas pu être activé.</translation>
    </message>
    <message>
        <source>Launch at login could not be turned off.</source>
        <translation>Le lancement à la connexion n&apos;a pas pu être désactivé.</translation>
    </message>
    <message>
        <source>Copy as</source>
        <translation>Copier comme</translation>
    </message>
    <message>
        <source>Copy current time</source>
        <translation>Copier l&apos;heure actuelle</translation>
    </message>
    <message>
        <source>Unix seconds</source>
        <translation>Secondes Unix</translation>
    </message>
    <message>
        <source>Unix milliseconds</source>
        <translation>Millisecondes Unix</translation>
    </message>
    <message>
        <source>ISO-8601 UTC</source>
        <translation>ISO-8601 UTC</translation>
    </message>
</context>
<context>
    <name>TrayState</name>
    <message>
        <source>copied</source>
        <extracomment>The tray item&apos;s text for a second after a click copied its value, after a check mark</extracomment>
        <translation>copié</translation>
    </message>
</context>
<context>
    <name>stamplet::FreedesktopNotifier</name>
    <message>
        <source>Stamplet is running, but no panel shows it</source>
        <translation>Stamplet est lancé, mais aucun panneau ne l&apos;affiche</translation>
    </message>
    <message>
        <source>Stamplet shows its item in a panel&apos;s system tray. It appears as soon as a panel with a system tray runs.</source>
        <translation>Stamplet affiche son icône dans la zone de notification d&apos;un panneau. Elle apparaît dès qu&apos;un panneau avec une zone de notification est lancé.</translation>
    </message>
    <message>
        <source>Stamplet shows its item in GNOME&apos;s top bar through its GNOME Shell extension. Turn it on with this command:
%1</source>
        <translation>Stamplet affiche son icône dans la barre supérieure de GNOME grâce à son extension GNOME Shell. Activez-la avec cette commande&#xa0;:
%1</translation>
    </message>
    <message>
        <source>The first time, log out and back in afterwards, so that GNOME Shell loads the extension.</source>
        <translation>La première fois, déconnectez-vous puis reconnectez-vous ensuite pour que GNOME Shell charge l&apos;extension.</translation>
    </message>
</context>
<context>
    <name>stamplet::SettingsWindowController</name>
    <message>
        <source>Stamplet Settings</source>
        <translation>Paramètres de Stamplet</translation>
    </message>
    <message>
        <source>Tooltip Background</source>
        <extracomment>The title of the colour dialog for the tooltip&apos;s background</extracomment>
        <translation>Arrière-plan de l&apos;infobulle</translation>
    </message>
    <message>
        <source>Tooltip Text</source>
        <extracomment>The title of the colour dialog for the tooltip&apos;s text</extracomment>
        <translation>Texte de l&apos;infobulle</translation>
    </message>
    <message>
        <source>Tooltip Font</source>
        <translation>Police de l&apos;infobulle</translation>
    </message>
    <message>
        <source>Could not save to %1</source>
        <extracomment>%1 is the settings file</extracomment>
        <translation>Impossible d&apos;enregistrer dans %1</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Reset all to defaults</source>
        <translation>Tout rétablir par défaut</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Couleur d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Background colour as hex</source>
        <translation>Couleur d&apos;arrière-plan en hexadécimal</translation>
    </message>
    <message>
        <source>Text</source>
        <extracomment>The caption of the row for the colour of the tooltip&apos;s text</extracomment>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Text colour as hex</source>
        <translation>Couleur du texte en hexadécimal</translation>
    </message>
    <message>
        <source>Show tooltip on selection</source>
        <translation>Afficher une infobulle à la sélection</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Choose the tooltip font</source>
        <translation>Choisir la police de l&apos;infobulle</translation>
    </message>
    <message>
        <source>Opens a font dialog for the font and size of the tooltip</source>
        <translation>Ouvre une boîte de dialogue pour la police et la taille de l&apos;infobulle</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Taille de police</translation>
    </message>
    <message>
        <source>The tooltip&apos;s font size in points, from %1 to %2</source>
        <translation>Taille de police de l&apos;infobulle en points, de %1 à %2</translation>
    </message>
    <message>
        <source>A colour as #RGB, #RRGGBB or #RRGGBBAA, with or without the #; it applies as you type.</source>
        <translation>Une couleur au format #RGB, #RRGGBB ou #RRGGBBAA, avec ou sans le #&#xa0;; elle s&apos;applique dès la saisie.</translation>
    </message>
    <message>
        <source>Not a colour.</source>
        <translation>Ce n&apos;est pas une couleur.</translation>
    </message>
    <message>
        <source>Shown at %1% of its size to fit the window</source>
        <extracomment>The preview&apos;s tooltip when a large font is drawn smaller in it; %1 is a percentage</extracomment>
        <translation>Aperçu réduit à %1&#xa0;% pour tenir dans la fenêtre</translation>
    </message>
    <message>
        <source>%1 · %2pt</source>
        <extracomment>The tooltip&apos;s font: its name, a middle dot, and its size in points</extracomment>
        <translation>%1 · %2&#xa0;pt</translation>
    </message>
    <message>
        <source>Tooltip font: %1</source>
        <translation>Police de l&apos;infobulle&#xa0;: %1</translation>
    </message>
    <message>
        <source>Show times in</source>
        <translation>Afficher l&apos;heure selon</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Another time zone</source>
        <translation>Autre fuseau horaire</translation>
    </message>
    <message>
        <source>The time zone of the tray item, the tooltip and the copied text</source>
        <translation>Le fuseau horaire de l&apos;icône de la zone de notification, de l&apos;infobulle et du texte copié</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Fuseau horaire</translation>
    </message>
    <message>
        <source>Search, e.g. Berlin</source>
        <translation>Rechercher, p.&#xa0;ex. Berlin</translation>
    </message>
    <message>
        <source>A time zone of the system&apos;s zone database, such as Asia/Kolkata; type part of its name to find it.</source>
        <translation>Un fuseau horaire de la base de fuseaux du système, comme Asia/Kolkata&#xa0;; tapez une partie de son nom pour le trouver.</translation>
    </message>
    <message>
        <source>Not a time zone.</source>
        <translation>Pas un fuseau horaire.</translation>
    </message>
    <message>
        <source>System time zone</source>
        <translation>Fuseau horaire du système</translation>
    </message>
    <message>
        <source>System time zone (%1)</source>
        <translation>Fuseau horaire du système (%1)</translation>
    </message>
</context>
</TS>
