<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Stamplet</source>
        <translation>Über Stamplet</translation>
    </message>
    <message>
        <source>Shows copied and selected timestamps and time-bearing identifiers as ISO-8601 text in UTC.</source>
        <translation>Zeigt kopierte und ausgewählte Zeitstempel und Kennungen mit Zeitangabe als ISO-8601-Text in UTC.</translation>
    </message>
    <message>
        <source>Licensed under the MIT licence.</source>
        <translation>Lizenziert unter der MIT-Lizenz.</translation>
    </message>
</context>
<context>
    <name>AlreadyRunningAlert</name>
    <message>
        <source>Stamplet is already running</source>
        <translation>Stamplet läuft bereits</translation>
    </message>
    <message>
        <source>Another copy of Stamplet is already running; its clock is in the tray or panel. This one will now quit.</source>
        <translation>Stamplet läuft bereits in einer anderen Instanz; ihre Uhr ist im Systembereich oder in der Leiste zu sehen. Diese Instanz wird jetzt beendet.</translation>
    </message>
</context>
<context>
    <name>EpochKind</name>
    <message>
        <source>Unix seconds</source>
        <translation>Unix-Sekunden</translation>
    </message>
    <message>
        <source>Unix seconds with a fraction</source>
        <translation>Unix-Sekunden mit Nachkommastellen</translation>
    </message>
    <message>
        <source>Unix milliseconds</source>
        <translation>Unix-Millisekunden</translation>
    </message>
    <message>
        <source>Unix microseconds</source>
        <translation>Unix-Mikrosekunden</translation>
    </message>
    <message>
        <source>Object id</source>
        <translation>Objekt-ID</translation>
    </message>
    <message>
        <source>ULID</source>
        <translation>ULID</translation>
    </message>
    <message>
        <source>UUID version 1</source>
        <translation>UUID Version 1</translation>
    </message>
    <message>
        <source>UUID version 6</source>
        <translation>UUID Version 6</translation>
    </message>
    <message>
        <source>UUID version 7</source>
        <translation>UUID Version 7</translation>
    </message>
    <message>
        <source>Snowflake id (Twitter epoch)</source>
        <translation>Snowflake-ID (Twitter-Epoche)</translation>
    </message>
    <message>
        <source>Unix nanoseconds</source>
        <translation>Unix-Nanosekunden</translation>
    </message>
    <message>
        <source>Snowflake id (Discord epoch)</source>
        <translation>Snowflake-ID (Discord-Epoche)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>GnomeShellPointerWatch</name>
    <message>
        <source>The selection tooltip needs Stamplet&apos;s GNOME Shell extension: %1</source>
        <extracomment>%1 is the command that enables the extension, which the user may copy into a terminal</extracomment>
        <translation>Die Kurzinfo zur Auswahl braucht die GNOME-Shell-Erweiterung von Stamplet: %1</translation>
    </message>
</context>
<context>
    <name>InstantDetails</name>
    <message>
        <source>Kind: %1</source>
        <extracomment>What the copied text was read as: &quot;Kind: Unix seconds&quot;</extracomment>
        <translation>Art: %1</translation>
    </message>
    <message>
        <source>Local: %1</source>
        <extracomment>The instant in the user&apos;s time zone: &quot;Local: 2023-11-15T03:43:20+05:30 (IST)&quot;</extracomment>
        <translation>Ortszeit: %1</translation>
    </message>
    <message>
        <source>When: %1</source>
        <extracomment>How far the instant is from now: &quot;When: 3 years ago&quot;, &quot;When: in 2 hours&quot;</extracomment>
        <translation>Wann: %1</translation>
    </message>
    <message>
        <source>Or as %1: %2</source>
        <extracomment>Another reading of the same text, %1 its kind and %2 its instant in UTC: &quot;Or as Unix nanoseconds: 2023-11-14T22:13:20.000Z&quot;</extracomment>
        <translation>Oder als %1: %2</translation>
    </message>
    <message>
        <source>UTC: %1</source>
        <extracomment>The instant in UTC, shown when the tray&apos;s title is in another zone: &quot;UTC: 2023-11-14T22:13:20Z&quot;</extracomment>
        <translation>UTC: %1</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message numerus="yes">
        <source>%n years ago</source>
        <comment>%n year ago</comment>
        <translation>
            <numerusform>vor %n Jahr</numerusform>
            <numerusform>vor %n Jahren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n years</source>
        <comment>in %n year</comment>
        <translation>
            <numerusform>in %n Jahr</numerusform>
            <numerusform>in %n Jahren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months ago</source>
        <comment>%n month ago</comment>
        <translation>
            <numerusform>vor %n Monat</numerusform>
            <numerusform>vor %n Monaten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n months</source>
        <comment>in %n month</comment>
        <translation>
            <numerusform>in %n Monat</numerusform>
            <numerusform>in %n Monaten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <comment>%n day ago</comment>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n days</source>
        <comment>in %n day</comment>
        <translation>
            <numerusform>in %n Tag</numerusform>
            <numerusform>in %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hours ago</source>
        <comment>%n hour ago</comment>
        <translation>
            <numerusform>vor %n Stunde</numerusform>
            <numerusform>vor %n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hours</source>
        <comment>in %n hour</comment>
        <translation>
            <numerusform>in %n Stunde</numerusform>
            <numerusform>in %n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes ago</source>
        <comment>%n minute ago</comment>
        <translation>
            <numerusform>vor %n Minute</numerusform>
            <numerusform>vor %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minutes</source>
        <comment>in %n minute</comment>
        <translation>
            <numerusform>in %n Minute</numerusform>
            <numerusform>in %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds ago</source>
        <comment>%n second ago</comment>
        <translation>
            <numerusform>vor %n Sekunde</numerusform>
            <numerusform>vor %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n seconds</source>
        <comment>in %n second</comment>
        <translation>
            <numerusform>in %n Sekunde</numerusform>
            <numerusform>in %n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <extracomment>Less than a second away from the current time</extracomment>
        <translation>jetzt</translation>
    </message>
</context>
<context>
    <name>SelectionTooltipNotice</name>
    <message>
        <source>The selection tooltip shows its pill through Xwayland, which does not run.</source>
        <translation>Die Kurzinfo zur Auswahl wird über Xwayland angezeigt, das nicht läuft.</translation>
    </message>
    <message>
        <source>This Wayland compositor offers no data-control and no X server runs, so copies made in other apps and selections are not seen.</source>
        <translation>Dieser Wayland-Compositor bietet kein data-control und es läuft kein X-Server, daher bleiben Kopien aus anderen Anwendungen und Auswahlen unbemerkt.</translation>
    </message>
    <message>
        <source>The selection tooltip needs Xwayland in a Wayland session.</source>
        <translation>Die Kurzinfo zur Auswahl braucht Xwayland in einer Wayland-Sitzung.</translation>
    </message>
    <message>
        <source>The selection tooltip needs an X11 session with XInput 2.1.</source>
        <translation>Die Kurzinfo zur Auswahl braucht eine X11-Sitzung mit XInput 2.1.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Launch at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>About Stamplet</source>
        <translation>Über Stamplet</translation>
    </message>
    <message>
        <source>Quit Stamplet</source>
        <translation>Stamplet beenden</translation>
    </message>
    <message>
        <source>Launch at login could not be turned on.</source>
        <extracomment>A message box&apos;s text when the login item could not be switched; the system&apos;s reason follows</extracomment>
        <translation>Der Start beim Anmelden konnte nicht eingeschaltet werden.</translation>
    </message>
    <message>
        <source>Launch at login could not be turned off.</source>
        <translation>Der Start beim Anmelden konnte nicht ausgeschaltet werden.</translation>
    </message>
    <message>
        <source>Copy as</source>
        <translation>Kopieren als</translation>
    </message>
    <message>
        <source>Copy current time</source>
        <translation>Aktuelle Zeit kopieren</translation>
    </message>
    <message>
        <source>Unix seconds</source>
        <translation>Unix-Sekunden</translation>
    </message>
    <message>
        <source>Unix milliseconds</source>
        <translation>Unix-Millisekunden</translation>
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
        <translation>kopiert</translation>
    </message>
</context>
<context>
    <name>stamplet::FreedesktopNotifier</name>
    <message>
        <source>Stamplet is running, but no panel shows it</source>
        <translation>Stamplet läuft, aber keine Leiste zeigt es an</translation>
    </message>
    <message>
        <source>Stamplet shows its item in a panel&apos;s system tray. It appears as soon as a panel with a system tray runs.</source>
        <translation>Stamplet zeigt sein Symbol im Systembereich einer Leiste. Es erscheint, sobald eine Leiste mit Systembereich läuft.</translation>
    </message>
    <message>
        <source>Stamplet shows its item in GNOME&apos;s top bar through its GNOME Shell extension. Turn it on with this command:
%1</source>
        <translation>Stamplet zeigt sein Symbol über seine GNOME-Shell-Erweiterung in der oberen Leiste von GNOME. Schalten Sie sie mit diesem Befehl ein:
%1</translation>
    </message>
    <message>
        <source>The first time, log out and back in afterwards, so that GNOME Shell loads the extension.</source>
        <translation>Melden Sie sich beim ersten Mal danach ab und wieder an, damit GNOME Shell die Erweiterung lädt.</translation>
    </message>
</context>
<context>
    <name>stamplet::SettingsWindowController</name>
    <message>
        <source>Stamplet Settings</source>
        <translation>Stamplet-Einstellungen</translation>
    </message>
    <message>
        <source>Tooltip Background</source>
        <extracomment>The title of the colour dialog for the tooltip&apos;s background</extracomment>
        <translation>Hintergrund der Kurzinfo</translation>
    </message>
    <message>
        <source>Tooltip Text</source>
        <extracomment>The title of the colour dialog for the tooltip&apos;s text</extracomment>
        <translation>Text der Kurzinfo</translation>
    </message>
    <message>
        <source>Tooltip Font</source>
        <translation>Schrift der Kurzinfo</translation>
    </message>
    <message>
        <source>Could not save to %1</source>
        <extracomment>%1 is the settings file</extracomment>
        <translation>Speichern in %1 nicht möglich</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Reset all to defaults</source>
        <translation>Alles auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Background colour as hex</source>
        <translation>Hintergrundfarbe als Hex-Wert</translation>
    </message>
    <message>
        <source>Text</source>
        <extracomment>The caption of the row for the colour of the tooltip&apos;s text</extracomment>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Text colour as hex</source>
        <translation>Textfarbe als Hex-Wert</translation>
    </message>
    <message>
        <source>Show tooltip on selection</source>
        <translation>Kurzinfo bei Auswahl anzeigen</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen…</translation>
    </message>
    <message>
        <source>Choose the tooltip font</source>
        <translation>Schrift der Kurzinfo auswählen</translation>
    </message>
    <message>
        <source>Opens a font dialog for the font and size of the tooltip</source>
        <translation>Öffnet einen Dialog für Schrift und Schriftgröße der Kurzinfo</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>The tooltip&apos;s font size in points, from %1 to %2</source>
        <translation>Schriftgröße der Kurzinfo in Punkt, von %1 bis %2</translation>
    </message>
    <message>
        <source>A colour as #RGB, #RRGGBB or #RRGGBBAA, with or without the #; it applies as you type.</source>
        <translation>Eine Farbe als #RGB, #RRGGBB oder #RRGGBBAA, mit oder ohne #; sie gilt schon beim Tippen.</translation>
    </message>
    <message>
        <source>Not a colour.</source>
        <translation>Keine Farbe.</translation>
    </message>
    <message>
        <source>Shown at %1% of its size to fit the window</source>
        <extracomment>The preview&apos;s tooltip when a large font is drawn smaller in it; %1 is a percentage</extracomment>
        <translation>Vorschau auf %1&#xa0;% verkleinert, damit sie ins Fenster passt</translation>
    </message>
    <message>
        <source>%1 · %2pt</source>
        <extracomment>The tooltip&apos;s font: its name, a middle dot, and its size in points</extracomment>
        <translation>%1 · %2&#xa0;pt</translation>
    </message>
    <message>
        <source>Tooltip font: %1</source>
        <translation>Schrift der Kurzinfo: %1</translation>
    </message>
    <message>
        <source>Show times in</source>
        <translation>Zeiten anzeigen in</translation>
    </message>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Another time zone</source>
        <translation>Andere Zeitzone</translation>
    </message>
    <message>
        <source>The time zone of the tray item, the tooltip and the copied text</source>
        <translation>Die Zeitzone des Symbols im Systembereich, der Kurzinfo und des kopierten Texts</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>Search, e.g. Berlin</source>
        <translation>Suchen, z.&#xa0;B. Berlin</translation>
    </message>
    <message>
        <source>A time zone of the system&apos;s zone database, such as Asia/Kolkata; type part of its name to find it.</source>
        <translation>Eine Zeitzone aus der Zeitzonendatenbank des Systems, etwa Asia/Kolkata; tippen Sie einen Teil ihres Namens, um sie zu finden.</translation>
    </message>
    <message>
        <source>Not a time zone.</source>
        <translation>Keine Zeitzone.</translation>
    </message>
    <message>
        <source>System time zone</source>
        <translation>Zeitzone des Systems</translation>
    </message>
    <message>
        <source>System time zone (%1)</source>
        <translation>Zeitzone des Systems (%1)</translation>
    </message>
</context>
</TS>
