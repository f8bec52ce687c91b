<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Cli</name>
    <message>
        <source>each entry of &quot;slots&quot; needs a &quot;slot&quot; from 1 to %1</source>
        <translation>jeder Eintrag von &quot;slots&quot; braucht einen &quot;slot&quot; von 1 bis %1</translation>
    </message>
    <message>
        <source>the JSON is not valid at character %1: %2</source>
        <translation>das JSON ist bei Zeichen %1 ungültig: %2</translation>
    </message>
    <message>
        <source>the JSON needs an object with &quot;slots&quot;, as show --json prints it</source>
        <translation>das JSON braucht ein Objekt mit &quot;slots&quot;, wie show --json es ausgibt</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>show takes one snapshot, and --json at most</source>
        <translation>show nimmt einen Snapshot und höchstens --json</translation>
    </message>
    <message>
        <source>the snapshot&apos;s name is empty</source>
        <translation>der Name des Snapshots ist leer</translation>
    </message>
    <message>
        <source>The snapshot could not be loaded.</source>
        <translation>Der Snapshot konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <source>cannot read the JSON from standard input</source>
        <translation>das JSON kann nicht von der Standardeingabe gelesen werden</translation>
    </message>
    <message>
        <source>cannot read the JSON from &quot;%1&quot;: %2</source>
        <translation>das JSON kann nicht aus &quot;%1&quot; gelesen werden: %2</translation>
    </message>
    <message>
        <source>set --json takes a JSON file (or -) and a snapshot</source>
        <translation>set --json nimmt eine JSON-Datei (oder -) und einen Snapshot</translation>
    </message>
    <message>
        <source>set takes a snapshot and at least one NAME=VALUE</source>
        <translation>set nimmt einen Snapshot und mindestens ein NAME=WERT</translation>
    </message>
    <message>
        <source>The snapshot was not saved.</source>
        <translation>Der Snapshot wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>revert takes a snapshot and a save&apos;s number at most, and --force</source>
        <translation>revert nimmt einen Snapshot und höchstens die Nummer eines Speichervorgangs, und --force</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not the number of a save in the history</source>
        <translation>&quot;%1&quot; ist nicht die Nummer eines Speichervorgangs im Verlauf</translation>
    </message>
    <message>
        <source>history takes one snapshot, and --json at most</source>
        <translation>history nimmt einen Snapshot und höchstens --json</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl &quot;%1&quot;</translation>
    </message>
    <message>
        <source> (into an earlier file at this path)</source>
        <translation> (in eine frühere Datei unter diesem Pfad)</translation>
    </message>
    <message>
        <source> (perhaps into an earlier file at this path: this disk cannot tell)</source>
        <translation> (vielleicht in eine frühere Datei unter diesem Pfad: dieser Datenträger kann es nicht zeigen)</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line(s) of the history were left out.
</source>
        <translation>
            <numerusform>%n beschädigte Zeile des Verlaufs wurde ausgelassen.
</numerusform>
            <numerusform>%n beschädigte Zeilen des Verlaufs wurden ausgelassen.
</numerusform>
        </translation>
    </message>
    <message>
        <source>The history could not be read.</source>
        <translation>Der Verlauf konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No saves of %1 are in the history.
</source>
        <translation>Im Verlauf sind keine Speichervorgänge von %1.
</translation>
    </message>
    <message>
        <source>no saves of this snapshot are in the history</source>
        <translation>im Verlauf sind keine Speichervorgänge dieses Snapshots</translation>
    </message>
    <message>
        <source>The snapshot was not reverted.</source>
        <translation>Der Snapshot wurde nicht zurückgesetzt.</translation>
    </message>
    <message>
        <source>changed since that save, so left as they are: %1.
</source>
        <translation>seit jenem Speichervorgang geändert und daher belassen, wie sie sind: %1.
</translation>
    </message>
    <message>
        <source>Nothing was put back. --force puts the values back all the same.
</source>
        <translation>Nichts wurde wiederhergestellt. --force stellt die Werte trotzdem wieder her.
</translation>
    </message>
    <message>
        <source>See tavrel-cli --help for how to use it.
</source>
        <translation>Wie es aufgerufen wird, zeigt tavrel-cli --help.
</translation>
    </message>
    <message>
        <source>the output could not be written (a full disk or a closed pipe?)
</source>
        <translation>die Ausgabe konnte nicht geschrieben werden (volle Festplatte oder geschlossene Pipe?)
</translation>
    </message>
    <message>
        <source>The values were saved, but reading them back failed.
</source>
        <translation>Die Werte wurden gespeichert, aber sie konnten nicht wieder gelesen werden.
</translation>
    </message>
    <message>
        <source>The values were saved, but the history could not be written, so this save cannot be reverted from it.
</source>
        <translation>Die Werte wurden gespeichert, aber der Verlauf konnte nicht geschrieben werden; dieser Speichervorgang lässt sich daher nicht über ihn zurücksetzen.
</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>* stored above the field&apos;s maximum; the editor shows and saves it lowered to the maximum.
</source>
        <translation>* über dem Höchstwert des Feldes gespeichert; der Editor zeigt und speichert den Wert auf den Höchstwert gesenkt.
</translation>
    </message>
    <message>
        <source>Nothing was put back. The snapshot was replaced by another file since that save, so not even --force puts them back.
</source>
        <translation>Nichts wurde wiederhergestellt. Der Snapshot wurde seit dieser Speicherung durch eine andere Datei ersetzt, daher stellt auch --force die Werte nicht wieder her.
</translation>
    </message>
    <message>
        <source>Nothing was put back. This disk cannot show that the snapshot is still the file that save wrote (its other bytes changed since, or an older version noted that save), so not even --force puts them back. tavrel-cli set writes whichever values you choose.
</source>
        <translation>Nichts wurde wiederhergestellt. Dieser Datenträger kann nicht zeigen, dass der Snapshot noch die Datei ist, die diese Speicherung geschrieben hat (ihre übrigen Bytes haben sich seitdem geändert, oder eine ältere Version hat diese Speicherung vermerkt), daher stellt auch --force die Werte nicht wieder her. tavrel-cli set schreibt beliebige Werte, die Sie wählen.
</translation>
    </message>
    <message>
        <source>the JSON lists slot %1 twice; give each slot once</source>
        <translation>das JSON führt Slot %1 zweimal auf; geben Sie jeden Slot nur einmal an</translation>
    </message>
    <message>
        <source>%1 is given twice; give each field once</source>
        <translation>%1 ist zweimal angegeben; geben Sie jedes Feld nur einmal an</translation>
    </message>
    <message>
        <source>standard input holds more than %1 MiB, far more than a document of the party&apos;s values</source>
        <translation>die Standardeingabe enthält mehr als %1 MiB, weit mehr als ein Dokument mit den Werten der Party</translation>
    </message>
    <message>
        <source>  tavrel-cli diff [--json] SNAPSHOT_A SNAPSHOT_B
      Lists every field whose value differs between the two snapshots: its caption,
      its name, A&apos;s value and B&apos;s. Exit 0 when the party is the same, 1 when it
      differs, 2 on an error, as diff and cmp do.
  tavrel-cli copy FROM TO --slot N[:M]...
      Copies slot N&apos;s ten values of FROM into slot M (N if not given) of TO, in one
      save as set makes. FROM may be TO. A value stored above its field&apos;s maximum
      is copied lowered to it.
  tavrel-cli heal SNAPSHOT [--slot N]...
      Fills current HP and MP up to their maxima and HP in battle up to the maximum
      HP, of the slots given (every slot if none), in one save as set makes.

Fields: pSKEY, S the slot (1 to 4) and KEY one of
</source>
        <translation>  tavrel-cli diff [--json] SNAPSHOT_A SNAPSHOT_B
      Listet jedes Feld, dessen Wert sich zwischen den beiden Snapshots
      unterscheidet: seine Beschriftung, seinen Namen, den Wert in A und den in B.
      Status 0, wenn die Party gleich ist, 1, wenn sie sich unterscheidet, 2 bei
      einem Fehler, wie bei diff und cmp.
  tavrel-cli copy VON NACH --slot N[:M]...
      Kopiert die zehn Werte von Platz N aus VON in Platz M (N, wenn nicht
      angegeben) von NACH, in einem Speichervorgang wie bei set. VON darf NACH sein.
      Ein Wert über dem Höchstwert seines Feldes wird auf diesen gesenkt kopiert.
  tavrel-cli heal SNAPSHOT [--slot N]...
      Füllt aktuelle HP und MP bis zu ihrem Höchstwert und HP im Kampf bis zu den
      höchsten HP auf, für die angegebenen Plätze (alle, wenn keiner angegeben
      ist), in einem Speichervorgang wie bei set.

Felder: pPSCHLÜSSEL, P der Platz (1 bis 4) und SCHLÜSSEL einer von
</translation>
    </message>
    <message>
        <source>--slot takes N or N:M, slots from 1 to 4, not &quot;%1&quot;</source>
        <translation>--slot nimmt N oder N:M, Plätze von 1 bis 4, nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--slot takes a slot from 1 to 4, not &quot;%1&quot;</source>
        <translation>--slot nimmt einen Platz von 1 bis 4, nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>slot %1 is given twice</source>
        <translation>Platz %1 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>diff takes two snapshots, and --json at most</source>
        <translation>diff nimmt zwei Snapshots und höchstens --json</translation>
    </message>
    <message>
        <source>copy takes the snapshot to copy from, the one to copy into, and at least one --slot</source>
        <translation>copy nimmt den Snapshot, aus dem kopiert wird, den, in den kopiert wird, und mindestens ein --slot</translation>
    </message>
    <message>
        <source>heal takes one snapshot, and --slot</source>
        <translation>heal nimmt einen Snapshot und --slot</translation>
    </message>
    <message>
        <source>The snapshot to copy from could not be loaded.</source>
        <translation>Der Snapshot, aus dem kopiert werden soll, konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Usage:
  tavrel-cli show [--json] SNAPSHOT
      Prints the party&apos;s forty values as SNAPSHOT stores them, a slot a line, or as
      JSON. A value above its field&apos;s maximum is marked (&quot;*&quot; in the table, in
      &quot;over_maximum&quot; in JSON): the editor shows and saves it lowered to the maximum.
  tavrel-cli set [--as-typed] SNAPSHOT NAME=VALUE...
  tavrel-cli set [--as-typed] --json FILE|- SNAPSHOT
      Sets the named fields (p1LVL ... p4BHP), or those in a JSON document of the
      shape show --json prints (- reads it from standard input), and saves them into
      SNAPSHOT in place. Only those fields&apos; bytes are written.
      Each VALUE must be a whole number from 0 to the field&apos;s maximum (%1).
      With --as-typed, a value is read as typing it into the editor&apos;s field
      would read it, and lowered or raised into range; a value whose number is only
      its beginning (1,000, 12abc) is refused, as the editor&apos;s Save refuses it. If
      any value cannot be saved, nothing is written. An archive is never written.
  tavrel-cli history [--json] SNAPSHOT
      Lists the saves that changed SNAPSHOT&apos;s values, newest first, each with its
      number (counted from the snapshot&apos;s first save; it never changes): when, and
      each field&apos;s value before and after. The last %2 are kept.
  tavrel-cli revert [--force] SNAPSHOT [N]
      Puts back the values from before save N of the history (the last save by
      default), as a save of its own. A value changed since that save is left as
      it is and named (exit 3 when nothing is left to put back); --force puts it
      back too, if the file is still the one that save wrote.
</source>
        <translation>Aufruf:
  tavrel-cli show [--json] SNAPSHOT
      Gibt die vierzig Werte der Party so aus, wie SNAPSHOT sie speichert, ein Platz
      je Zeile, oder als JSON. Ein Wert über dem Höchstwert seines Feldes wird
      markiert (&quot;*&quot; in der Tabelle, in &quot;over_maximum&quot; im JSON): der Editor zeigt und
      speichert ihn auf den Höchstwert gesenkt.
  tavrel-cli set [--as-typed] SNAPSHOT NAME=WERT...
  tavrel-cli set [--as-typed] --json DATEI|- SNAPSHOT
      Setzt die genannten Felder (p1LVL ... p4BHP) oder die eines JSON-Dokuments in
      der Form, die show --json ausgibt (- liest es von der Standardeingabe), und
      speichert sie an Ort und Stelle in SNAPSHOT. Nur die Bytes dieser Felder werden
      geschrieben. Jeder WERT muss eine ganze Zahl von 0 bis zum Höchstwert des
      Feldes sein (%1).
      Mit --as-typed wird ein Wert so gelesen, wie das Feld des Editors ihn beim
      Tippen läse, und in den erlaubten Bereich gesenkt oder angehoben; ein Wert,
      dessen Zahl nur sein Anfang ist (1,000, 12abc), wird abgelehnt, wie Speichern
      im Editor ihn ablehnt. Kann ein Wert nicht gespeichert werden, wird nichts
      geschrieben. Ein Archiv wird nie beschrieben.
  tavrel-cli history [--json] SNAPSHOT
      Listet die Speichervorgänge, die Werte von SNAPSHOT geändert haben, den neuesten
      zuerst, jeden mit seiner Nummer (ab dem ersten Speichervorgang des Snapshots
      gezählt; sie ändert sich nie): wann, und den Wert jedes Feldes davor und danach.
      Die letzten %2 werden aufbewahrt.
  tavrel-cli revert [--force] SNAPSHOT [N]
      Stellt die Werte von vor Speichervorgang N des Verlaufs wieder her (den
      letzten, wenn nichts angegeben ist), als eigenen Speichervorgang. Ein Wert, der
      sich seitdem geändert hat, bleibt, wie er ist, und wird genannt (Status 3, wenn
      nichts wiederherzustellen bleibt); --force stellt auch ihn wieder her, wenn die
      Datei noch die ist, die jener Speichervorgang geschrieben hat.
</translation>
    </message>
    <message>
        <source>Options:
  --verbose       with set, copy, heal and revert: tell each value written
  -h, --help      show this text
  -v, --version   show the version
  --              ends the options: a SNAPSHOT named -x.zst comes after it

Examples:
  tavrel-cli show --json party.zst
  tavrel-cli set party.zst p2LVL=42 p3CurHP=300
  tavrel-cli show --json a.zst | tavrel-cli set --json - b.zst
  tavrel-cli history party.zst &amp;&amp; tavrel-cli revert party.zst 2
  tavrel-cli diff game.zst game.zs1
  tavrel-cli copy game.zs1 game.zst --slot 2 --slot 3:4
  tavrel-cli heal game.zst --slot 1

Exit status: 0 done, 2 bad usage or JSON, 3 a value that cannot be saved (or, for
revert, nothing to put back), 4 a file error or output that could not be written;
diff as said above.
</source>
        <translation>Optionen:
  --verbose       bei set, copy, heal und revert: jeden geschriebenen Wert nennen
  -h, --help      diesen Text zeigen
  -v, --version   die Version zeigen
  --              beendet die Optionen: ein SNAPSHOT namens -x.zst folgt danach

Beispiele:
  tavrel-cli show --json party.zst
  tavrel-cli set party.zst p2LVL=42 p3CurHP=300
  tavrel-cli show --json a.zst | tavrel-cli set --json - b.zst
  tavrel-cli history party.zst &amp;&amp; tavrel-cli revert party.zst 2
  tavrel-cli diff game.zst game.zs1
  tavrel-cli copy game.zs1 game.zst --slot 2 --slot 3:4
  tavrel-cli heal game.zst --slot 1

Rückgabestatus: 0 erledigt, 2 falscher Aufruf oder falsches JSON, 3 ein Wert, der
nicht gespeichert werden kann (bei revert: nichts wiederherzustellen), 4 ein
Dateifehler oder eine Ausgabe, die nicht geschrieben werden konnte;
diff wie oben beschrieben.
</translation>
    </message>
    <message>
        <source> (takes back save %1)</source>
        <translation> (nimmt Speichervorgang %1 zurück)</translation>
    </message>
    <message>
        <source>save %1 is not in the history, which holds saves %2 to %3</source>
        <translation>Speichervorgang %1 ist nicht im Verlauf, der die Speichervorgänge %2 bis %3 enthält</translation>
    </message>
    <message>
        <source>the history&apos;s entry of save %1 is damaged, so it cannot be taken back</source>
        <translation>der Eintrag von Speichervorgang %1 im Verlauf ist beschädigt und kann nicht zurückgenommen werden</translation>
    </message>
    <message>
        <source>&quot;%1…&quot; (%2 characters)</source>
        <translation>&quot;%1…&quot; (%2 Zeichen)</translation>
    </message>
    <message>
        <source>the JSON nests deeper than show --json prints it</source>
        <translation>das JSON ist tiefer verschachtelt, als show --json es ausgibt</translation>
    </message>
    <message>
        <source>the JSON holds more than %1 values; show --json prints far fewer</source>
        <translation>das JSON enthält mehr als %1 Werte; show --json gibt weit weniger aus</translation>
    </message>
    <message>
        <source>the JSON goes on after its end, at character %1</source>
        <translation>das JSON geht nach seinem Ende weiter, bei Zeichen %1</translation>
    </message>
    <message>
        <source>the JSON has the number %1; it takes whole numbers written as such, without a point or an exponent</source>
        <translation>das JSON enthält die Zahl %1; erlaubt sind nur ganze Zahlen, als solche geschrieben, ohne Punkt und ohne Exponent</translation>
    </message>
    <message>
        <source>the JSON has %1 twice in one object; give each key once</source>
        <translation>das JSON enthält %1 zweimal in einem Objekt; geben Sie jeden Schlüssel nur einmal an</translation>
    </message>
    <message>
        <source>%1 is not NAME=VALUE with a field name such as p1LVL or p4BHP</source>
        <translation>%1 ist nicht NAME=WERT mit einem Feldnamen wie p1LVL oder p4BHP</translation>
    </message>
    <message>
        <source>the JSON has %1; it takes only &quot;slots&quot; (and &quot;over_maximum&quot;, which it ignores)</source>
        <translation>das JSON enthält %1; erlaubt ist nur &quot;slots&quot; (und &quot;over_maximum&quot;, das übergangen wird)</translation>
    </message>
    <message>
        <source>%1 (%2): %3 is not a whole number from 0 to %4. Nothing was written; --as-typed reads values as the editor&apos;s window does.</source>
        <translation>%1 (%2): %3 ist keine ganze Zahl von 0 bis %4. Nichts wurde geschrieben; --as-typed liest Werte so, wie das Fenster des Editors sie liest.</translation>
    </message>
    <message>
        <source>%1 is not a field name; did you mean %2? Names are taken as written, capitals included</source>
        <translation>%1 ist kein Feldname; meinten Sie %2? Namen gelten so, wie sie geschrieben sind, mit Groß- und Kleinbuchstaben</translation>
    </message>
    <message>
        <source>%1 names slot %2, which is not there: the slots are 1 to %3</source>
        <translation>%1 nennt Platz %2, den es nicht gibt: die Plätze sind 1 bis %3</translation>
    </message>
    <message>
        <source>%1 is not a field name: a name is p, a slot from 1 to %2 and a key (%3), such as p1LVL or p4BHP</source>
        <translation>%1 ist kein Feldname: ein Name ist p, ein Platz von 1 bis %2 und ein Schlüssel (%3), etwa p1LVL oder p4BHP</translation>
    </message>
    <message>
        <source>slot %1: %2 is not a field key with a number (%3)</source>
        <translation>Platz %1: %2 ist kein Feldschlüssel mit einer Zahl (%3)</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>%1: the file name &quot;%2&quot; cannot be represented exactly here, so it was not opened. Rename the file with letters this system&apos;s encoding knows.</source>
        <translation>%1: der Dateiname &quot;%2&quot; lässt sich hier nicht genau darstellen, daher wurde die Datei nicht geöffnet. Benennen Sie die Datei mit Zeichen um, die die Kodierung dieses Systems kennt.</translation>
    </message>
    <message>
        <source>there is no byte %1</source>
        <translation>es gibt kein Byte %1</translation>
    </message>
    <message>
        <source>cannot close it: %1</source>
        <translation>kann nicht geschlossen werden: %1</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Dateiname oder -nummer falsch</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Ein-/Ausgabefehler des Geräts</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation>Eingabe hinter Dateiende</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad/Datei</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Ungültiges Dateiformat</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Error %1: %2.</source>
        <translation>Fehler %1: %2.</translation>
    </message>
    <message>
        <source>cannot read byte %1</source>
        <translation>Byte %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot write byte %1</source>
        <translation>Byte %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1: the disk took no bytes</source>
        <translation>%1: der Datenträger hat keine Bytes angenommen</translation>
    </message>
    <message>
        <source>the file ends before byte %1</source>
        <translation>die Datei endet vor Byte %1</translation>
    </message>
    <message>
        <source>cannot put it on the disk</source>
        <translation>kann nicht auf den Datenträger gebracht werden</translation>
    </message>
    <message>
        <source>cannot lock it</source>
        <translation>kann nicht gesperrt werden</translation>
    </message>
    <message>
        <source>another copy of the editor is saving it; try again when it has finished</source>
        <translation>ein anderes Fenster des Editors speichert sie gerade; versuchen Sie es erneut, wenn es fertig ist</translation>
    </message>
    <message>
        <source>cannot remove it</source>
        <translation>kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>cannot put its list of files on the disk</source>
        <translation>die Liste seiner Dateien kann nicht auf den Datenträger gebracht werden</translation>
    </message>
    <message>
        <source>it is being deleted: another program still has it open</source>
        <translation>sie wird gerade gelöscht: ein anderes Programm hat sie noch geöffnet</translation>
    </message>
    <message>
        <source>cannot create this folder</source>
        <translation>dieser Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>this is %1, not a regular file</source>
        <translation>dies ist %1, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>(no file name)</source>
        <translation>(kein Dateiname)</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a pipe, socket or device</source>
        <translation>eine Pipe, ein Socket oder ein Gerät</translation>
    </message>
    <message>
        <source>cannot create it</source>
        <translation>kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot put %1 in its place</source>
        <translation>%1 kann nicht an seine Stelle gesetzt werden</translation>
    </message>
    <message>
        <source>this is %1, which this program never makes; it writes nothing through it. Remove it to start a new one</source>
        <translation>dies ist %1, wie es dieses Programm nie anlegt; es schreibt nichts hindurch. Entfernen Sie es, um ein neues zu beginnen</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>ein symbolischer Link</translation>
    </message>
    <message>
        <source>a file with other names (hard links)</source>
        <translation>eine Datei mit weiteren Namen (harte Links)</translation>
    </message>
    <message>
        <source>cannot list this folder</source>
        <translation>kann den Inhalt dieses Ordners nicht auflisten</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>another copy of the editor or tavrel-cli is reading it; try again when it has finished</source>
        <translation>eine andere Kopie des Editors oder tavrel-cli liest sie gerade; versuchen Sie es erneut, wenn sie damit fertig ist</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Another program (perhaps the emulator, a virus scanner, the search indexer or a backup tool) held the file for more than two seconds. Try again when it has let it go.</source>
        <translation>Ein anderes Programm (vielleicht der Emulator, ein Virenscanner, die Suchindizierung oder ein Sicherungsprogramm) hat die Datei länger als zwei Sekunden belegt. Versuchen Sie es erneut, wenn es sie freigegeben hat.</translation>
    </message>
    <message>
        <source>a placeholder of a cloud storage folder, whose contents may not be on this computer</source>
        <translation>ein Platzhalter eines Cloud-Speicherordners, dessen Inhalt womöglich nicht auf diesem Computer liegt</translation>
    </message>
    <message>
        <source>a symbolic link made by a Linux program</source>
        <translation>eine symbolische Verknüpfung, die ein Linux-Programm angelegt hat</translation>
    </message>
    <message>
        <source>a junction (a link to a folder)</source>
        <translation>eine Verbindung (eine Verknüpfung zu einem Ordner)</translation>
    </message>
    <message>
        <source>a file the system keeps deduplicated</source>
        <translation>eine Datei, die das System dedupliziert ablegt</translation>
    </message>
    <message>
        <source>an app&apos;s alias</source>
        <translation>ein App-Alias</translation>
    </message>
    <message>
        <source>a reparse point of another kind (tag 0x%1)</source>
        <translation>ein Analysepunkt anderer Art (Tag 0x%1)</translation>
    </message>
    <message>
        <source>%1: the system does not put this folder&apos;s list of files on the disk when asked (%2), as on some USB sticks and network shares. Saves go on as before, but a power cut right after one may take back what it did. To be safe from that, keep the editor&apos;s data folder on the computer&apos;s own disk (TAVREL_DATA_HOME names it).</source>
        <translation>%1: Das System schreibt die Dateiliste dieses Ordners auf Anfrage nicht auf den Datenträger (%2), wie auf manchen USB-Sticks und Netzwerkfreigaben. Speichern geht weiter wie bisher, aber ein Stromausfall direkt danach kann zurücknehmen, was es getan hat. Um davor sicher zu sein, legen Sie den Datenordner des Editors auf die eigene Festplatte des Computers (TAVREL_DATA_HOME bestimmt ihn).</translation>
    </message>
</context>
<context>
    <name>Snapshot</name>
    <message>
        <source>a Zstandard archive</source>
        <translation>ein Zstandard-Archiv</translation>
    </message>
    <message>
        <source>a gzip archive</source>
        <translation>ein gzip-Archiv</translation>
    </message>
    <message>
        <source>an xz archive</source>
        <translation>ein xz-Archiv</translation>
    </message>
    <message>
        <source>a bzip2 archive</source>
        <translation>ein bzip2-Archiv</translation>
    </message>
    <message>
        <source>a zip archive</source>
        <translation>ein zip-Archiv</translation>
    </message>
    <message>
        <source>a 7-Zip archive</source>
        <translation>ein 7-Zip-Archiv</translation>
    </message>
    <message>
        <source>LVL</source>
        <translation>LVL</translation>
    </message>
    <message>
        <source>HP current</source>
        <translation>HP aktuell</translation>
    </message>
    <message>
        <source>HP maximum</source>
        <translation>HP maximal</translation>
    </message>
    <message>
        <source>MP current</source>
        <translation>MP aktuell</translation>
    </message>
    <message>
        <source>MP maximum</source>
        <translation>MP maximal</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Agility</source>
        <translation>Geschick</translation>
    </message>
    <message>
        <source>Vitality</source>
        <translation>Vitalität</translation>
    </message>
    <message>
        <source>Magic power</source>
        <translation>Magiekraft</translation>
    </message>
    <message>
        <source>HP in Battle</source>
        <translation>HP im Kampf</translation>
    </message>
    <message>
        <source>Chara in Slot %1:</source>
        <translation>Figur in Platz %1:</translation>
    </message>
    <message>
        <source>The snapshot was left as it was.</source>
        <translation>Der Snapshot blieb, wie er war.</translation>
    </message>
    <message>
        <source>These values could not be put back: %1. The editor puts them back the next time it loads the snapshot; if that fails too, restore the snapshot from a copy.</source>
        <translation>Diese Werte konnten nicht wiederhergestellt werden: %1. Der Editor stellt sie wieder her, wenn er den Snapshot das nächste Mal lädt; misslingt auch das, stellen Sie den Snapshot aus einer Kopie wieder her.</translation>
    </message>
    <message>
        <source>the history is far larger than any this program writes; remove it to start a new one</source>
        <translation>der Verlauf ist weit größer als jeder, den dieses Programm schreibt; entfernen Sie ihn, um einen neuen zu beginnen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>&quot;%1&quot; ist keine Zahl.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large or below zero.</source>
        <translation>&quot;%1&quot; ist zu groß oder kleiner als null.</translation>
    </message>
    <message>
        <source>%1 Enter a whole number from 0 to %2 and save again.</source>
        <translation>%1 Geben Sie eine ganze Zahl von 0 bis %2 ein und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>%1: %2 (0 to %3)</source>
        <translation>%1: %2 (0 bis %3)</translation>
    </message>
    <message numerus="yes">
        <source>%n fields</source>
        <translation>
            <numerusform>%n Feld</numerusform>
            <numerusform>%n Felder</numerusform>
        </translation>
    </message>
    <message>
        <source>these texts cannot be saved:
%1
Enter whole numbers in these fields and save again.</source>
        <translation>diese Texte können nicht gespeichert werden:
%1
Geben Sie in diese Felder ganze Zahlen ein und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>the file has %1 bytes, but a snapshot has at least %2. Choose a snapshot file.</source>
        <translation>die Datei hat %1 Bytes, ein Snapshot aber mindestens %2. Wählen Sie eine Snapshot-Datei.</translation>
    </message>
    <message>
        <source>the file is %1, not a snapshot. Choose a snapshot file (unpack the archive first if it holds one).</source>
        <translation>die Datei ist %1, kein Snapshot. Wählen Sie eine Snapshot-Datei (entpacken Sie zuerst das Archiv, falls es eine enthält).</translation>
    </message>
    <message>
        <source>the snapshot was replaced during the save (perhaps by the emulator), so the values were not saved into it. Load it again to see what it holds now.</source>
        <translation>der Snapshot wurde während des Speicherns ersetzt (vielleicht vom Emulator), daher wurden die Werte nicht in ihn gespeichert. Laden Sie ihn erneut, um zu sehen, was er jetzt enthält.</translation>
    </message>
    <message>
        <source>A save of %1 was cut off, and the file was written again since, so it was left as it is. These values are neither those from before that save nor the saved ones: %2.</source>
        <translation>Ein Speichervorgang von %1 wurde abgebrochen, und die Datei wurde seitdem erneut geschrieben, daher blieb sie, wie sie ist. Diese Werte sind weder die von vor jenem Speichervorgang noch die gespeicherten: %2.</translation>
    </message>
    <message>
        <source>These hold the values of the save that was cut off: %1.</source>
        <translation>Diese enthalten die Werte des abgebrochenen Speichervorgangs: %1.</translation>
    </message>
    <message>
        <source>the last save of this snapshot was cut off, and these values could not be put back: %1. Nothing was loaded; load it again to try once more.</source>
        <translation>der letzte Speichervorgang dieses Snapshots wurde abgebrochen, und diese Werte konnten nicht wiederhergestellt werden: %1. Nichts wurde geladen; laden Sie ihn erneut, um es noch einmal zu versuchen.</translation>
    </message>
    <message>
        <source>The last save of %1 was interrupted, and the values from before it were put back.</source>
        <translation>Der letzte Speichervorgang von %1 wurde unterbrochen, und die Werte von davor wurden wiederhergestellt.</translation>
    </message>
    <message>
        <source>Byte %1</source>
        <translation>Byte %1</translation>
    </message>
    <message>
        <source>%1 does not fit in a word (0 to 65535)</source>
        <translation>%1 passt nicht in ein Wort (0 bis 65535)</translation>
    </message>
    <message>
        <source>far larger than a record</source>
        <translation>weit größer als ein Wiederherstellungsprotokoll</translation>
    </message>
    <message>
        <source>the snapshot was cut short during the save (perhaps by the emulator): it had %1 bytes and has %2 now, so the values were not saved into it. Load it again to see what it holds now.</source>
        <translation>der Snapshot wurde während des Speicherns gekürzt (vielleicht vom Emulator): er hatte %1 Bytes und hat jetzt %2, daher wurden die Werte nicht in ihn gespeichert. Laden Sie ihn erneut, um zu sehen, was er jetzt enthält.</translation>
    </message>
    <message>
        <source>A save of %1 was cut off, but that file is gone (another file has its place on the disk), so there is nothing to put back.</source>
        <translation>Ein Speichervorgang von %1 wurde abgebrochen, aber jene Datei gibt es nicht mehr (eine andere Datei hat ihren Platz auf dem Datenträger), daher ist nichts zurückzuschreiben.</translation>
    </message>
    <message>
        <source>%1 Enter a whole number from 0 to %2 there and heal again.</source>
        <translation>%1 Geben Sie dort eine ganze Zahl von 0 bis %2 ein und heilen Sie erneut.</translation>
    </message>
    <message>
        <source>The editor wrote nothing more into it: what the other program wrote stands.</source>
        <translation>Der Editor hat nichts mehr hineingeschrieben: was das andere Programm geschrieben hat, bleibt.</translation>
    </message>
    <message>
        <source>These values of the save stand in it: %1.</source>
        <translation>Diese Werte des Speicherns stehen darin: %1.</translation>
    </message>
    <message>
        <source>This file may be the one a cut-off save of %1 wrote, or a copy of it: every byte but the values is as that save saw it. If its values look wrong, put the file back at %1 and load it there: the record of that save, kept in %2, puts back %3.</source>
        <translation>Diese Datei ist vielleicht die, die ein abgebrochener Speichervorgang von %1 geschrieben hat, oder eine Kopie davon: jedes Byte außer den Werten ist so, wie jener Speichervorgang es sah. Wirken ihre Werte falsch, legen Sie die Datei zurück nach %1 und laden Sie sie dort: das Wiederherstellungsprotokoll jenes Speichervorgangs, erhalten in %2, bringt diese Werte zurück: %3.</translation>
    </message>
    <message>
        <source>the snapshot grew during the save (perhaps the emulator wrote it anew): it had %1 bytes and has %2 now, so the values were not saved into it. Load it again to see what it holds now.</source>
        <translation>der Snapshot ist während des Speicherns gewachsen (vielleicht hat der Emulator ihn neu geschrieben): er hatte %1 Bytes und hat jetzt %2, daher wurden die Werte nicht in ihn gespeichert. Laden Sie ihn erneut, um zu sehen, was er jetzt enthält.</translation>
    </message>
    <message>
        <source>another program wrote the snapshot during the save (perhaps the emulator), so the values were not saved into it. Load it again to see what it holds now.</source>
        <translation>ein anderes Programm hat den Snapshot während des Speicherns geschrieben (vielleicht der Emulator), daher wurden die Werte nicht in ihn gespeichert. Laden Sie ihn erneut, um zu sehen, was er jetzt enthält.</translation>
    </message>
    <message>
        <source>another program wrote these values during the save (perhaps the emulator): %1. Load the snapshot again to see what it holds now.</source>
        <translation>ein anderes Programm hat während des Speicherns diese Werte geschrieben (vielleicht der Emulator): %1. Laden Sie den Snapshot erneut, um zu sehen, was er jetzt enthält.</translation>
    </message>
    <message>
        <source>A save of %1 was cut off, and the file there now is not the one it wrote, as it was then (perhaps the emulator saved a new file in its place, or changed its size). The record of that save is kept in %2: loading the file it was made for, as it was, under whatever name it has now, puts back %3. If that file is gone, remove the record.</source>
        <translation>Ein Speichervorgang von %1 wurde abgebrochen, und die Datei dort ist jetzt nicht die, die er geschrieben hat, so wie sie damals war (vielleicht hat der Emulator eine neue Datei an ihre Stelle gespeichert oder ihre Größe geändert). Das Wiederherstellungsprotokoll jenes Speichervorgangs bleibt in %2 erhalten: Wird die Datei, für die es angelegt wurde, so wie sie war, unter welchem Namen auch immer geladen, kommen diese Werte zurück: %3. Gibt es jene Datei nicht mehr, entfernen Sie das Protokoll.</translation>
    </message>
    <message>
        <source>A save of %1 was cut off, and the file there now is not the one it wrote, as it was then (perhaps the emulator saved a new file in its place, changed its size, or another disk is in its drive). The record of that save is kept in %2: loading the file it was made for, as it was, at that same place, puts back %3. If that file is gone, remove the record.</source>
        <translation>Ein Speichervorgang von %1 wurde abgebrochen, und die Datei dort ist jetzt nicht die, die er geschrieben hat, so wie sie damals war (vielleicht hat der Emulator eine neue Datei an ihre Stelle gespeichert, ihre Größe geändert, oder ein anderer Datenträger steckt in ihrem Laufwerk). Das Wiederherstellungsprotokoll jenes Speichervorgangs bleibt in %2 erhalten: Wird die Datei, für die es angelegt wurde, so wie sie war, an eben dieser Stelle geladen, kommen diese Werte zurück: %3. Gibt es jene Datei nicht mehr, entfernen Sie das Protokoll.</translation>
    </message>
    <message>
        <source>The values the save wrote were taken back; the rest of the file is as the other program left it.</source>
        <translation>Die Werte, die der Speichervorgang geschrieben hat, wurden zurückgenommen; der Rest der Datei ist so, wie das andere Programm ihn hinterlassen hat.</translation>
    </message>
    <message>
        <source>another program kept changing the snapshot while the editor saved it, so the values were not saved. Try again when it has finished, or close the emulator first.</source>
        <translation>ein anderes Programm hat den Spielstand immer wieder geändert, während der Editor ihn speicherte, daher wurden die Werte nicht gespeichert. Versuchen Sie es erneut, wenn es fertig ist, oder schließen Sie zuerst den Emulator.</translation>
    </message>
    <message>
        <source>the last save of this snapshot was cut off, and the values from before it must be put back before it can be read</source>
        <translation>die letzte Speicherung dieses Snapshots wurde abgebrochen, und die Werte von davor müssen wiederhergestellt werden, bevor er gelesen werden kann</translation>
    </message>
    <message>
        <source>%1, but another program has it open: %2</source>
        <translation>%1, aber ein anderes Programm hat ihn geöffnet: %2</translation>
    </message>
    <message>
        <source>%1, but %2</source>
        <translation>%1, aber %2</translation>
    </message>
    <message>
        <source>it cannot be opened for writing (%1). Make it writable and load it again.</source>
        <translation>er lässt sich nicht zum Schreiben öffnen (%1). Machen Sie ihn beschreibbar und laden Sie ihn erneut.</translation>
    </message>
    <message>
        <source>the disk it is on cannot be written now (%1). Make the disk writable again (a stick&apos;s lock switch, or mounting it for writing) and load it again.</source>
        <translation>der Datenträger, auf dem er liegt, lässt sich gerade nicht beschreiben (%1). Machen Sie den Datenträger wieder beschreibbar (mit dem Schreibschutzschalter des Sticks oder indem Sie ihn zum Schreiben einhängen) und laden Sie ihn erneut.</translation>
    </message>
    <message>
        <source>%1 is on a disk that cannot be written (a write-protected stick or card, a disc, or a read-only mount): its values can be looked at, but not saved there. To change them, copy the snapshot to a writable disk and open the copy.</source>
        <translation>%1 liegt auf einem Datenträger, der sich nicht beschreiben lässt (ein schreibgeschützter Stick oder eine Speicherkarte, eine CD oder DVD, oder schreibgeschützt eingehängt): Seine Werte lassen sich ansehen, aber dort nicht speichern. Um sie zu ändern, kopieren Sie den Snapshot auf einen beschreibbaren Datenträger und öffnen Sie die Kopie.</translation>
    </message>
    <message>
        <source>%1 can only be read (it is marked read-only, or you may not write it): its values can be looked at, but not saved. To change them, allow writing it (its properties or permissions), or copy it and open the copy.</source>
        <translation>%1 lässt sich nur lesen (er ist als schreibgeschützt markiert, oder Sie dürfen ihn nicht schreiben): Seine Werte lassen sich ansehen, aber nicht speichern. Um sie zu ändern, erlauben Sie das Schreiben (in seinen Eigenschaften oder Rechten), oder kopieren Sie ihn und öffnen Sie die Kopie.</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>Usage: tavrel-editor [OPTION]... [--] [SNAPSHOT]
Edits the party statistics in an emulator save state (ZST file).
SNAPSHOT, if given, is loaded at start as File, Load would load it.

  -h, --help     show this text
  -v, --version  show the version
  --             ends the options: a SNAPSHOT named -x.zst comes after it

Qt&apos;s standard options work too, among them -style NAME, -platform NAME, -reverse,
-stylesheet FILE and -qwindowgeometry GEOMETRY.
</source>
        <translation>Aufruf: tavrel-editor [OPTION]... [--] [SNAPSHOT]
Bearbeitet die Werte der Party in einem Emulator-Spielstand (ZST-Datei).
SNAPSHOT wird, wenn angegeben, beim Start geladen, wie Datei, Laden ihn laden würde.

  -h, --help     diesen Text zeigen
  -v, --version  die Version zeigen
  --             beendet die Optionen: ein SNAPSHOT namens -x.zst folgt danach

Die Standardoptionen von Qt gelten auch, darunter -style NAME, -platform NAME,
-reverse, -stylesheet DATEI und -qwindowgeometry GEOMETRIE.
</translation>
    </message>
    <message>
        <source>tavrel-editor: %1
See tavrel-editor --help for how to use it.
</source>
        <translation>tavrel-editor: %1
Wie es aufgerufen wird, zeigt tavrel-editor --help.
</translation>
    </message>
    <message>
        <source>give at most one snapshot</source>
        <translation>geben Sie höchstens einen Snapshot an</translation>
    </message>
</context>
<context>
    <name>tavrel::FieldEdit</name>
    <message>
        <source>Changed here, not saved yet.</source>
        <translation>Hier geändert, noch nicht gespeichert.</translation>
    </message>
    <message>
        <source>Just changed in the snapshot by another program.</source>
        <translation>Soeben von einem anderen Programm im Snapshot geändert.</translation>
    </message>
</context>
<context>
    <name>tavrel::frmEditor</name>
    <message>
        <source>The snapshot could not be loaded.</source>
        <translation>Der Snapshot konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>You changed values that are not saved in %1.

Save them to the snapshot first?</source>
        <translation>Sie haben Werte geändert, die in %1 nicht gespeichert sind.

Zuerst in den Snapshot speichern?</translation>
    </message>
    <message>
        <source>%1: stored %2, shown %3</source>
        <translation>%1: gespeichert %2, angezeigt %3</translation>
    </message>
    <message>
        <source>These values are stored above their field&apos;s maximum and are shown lowered to it:

%1

Save writes the values shown.</source>
        <translation>Diese Werte sind über dem Höchstwert ihres Feldes gespeichert und werden auf ihn gesenkt angezeigt:

%1

Speichern schreibt die angezeigten Werte.</translation>
    </message>
    <message>
        <source>Drop one snapshot file from this computer to load it.</source>
        <translation>Legen Sie eine Snapshot-Datei von diesem Computer ab, um sie zu laden.</translation>
    </message>
    <message>
        <source>No snapshot is loaded, so nothing was saved.
Choose File, Load first.</source>
        <translation>Es ist kein Snapshot geladen, daher wurde nichts gespeichert.
Wählen Sie zuerst Datei, Laden.</translation>
    </message>
    <message>
        <source>The snapshot was not saved.</source>
        <translation>Der Snapshot wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The values were saved, but they could not be read back to be shown again. Load the snapshot again to see them.</source>
        <translation>Die Werte wurden gespeichert, konnten aber nicht wieder gelesen werden, um sie anzuzeigen. Laden Sie den Snapshot erneut, um sie zu sehen.</translation>
    </message>
    <message>
        <source>The values were saved, but the history of this snapshot could not be written, so this save cannot be reverted from it.</source>
        <translation>Die Werte wurden gespeichert, aber der Verlauf dieses Snapshots konnte nicht geschrieben werden; dieser Speichervorgang lässt sich daher nicht über ihn zurücksetzen.</translation>
    </message>
    <message>
        <source>Saved!</source>
        <translation>Gespeichert!</translation>
    </message>
    <message>
        <source>%1: %2 on disk, %3 typed here</source>
        <translation>%1: %2 auf dem Datenträger, %3 hier eingegeben</translation>
    </message>
    <message>
        <source>The snapshot was changed on disk after it was loaded (perhaps by the emulator), also in values you changed here:

%1

Yes: save the values typed here over those on disk.
No: keep the values on disk for these, and save your other changes.
Cancel: save nothing.</source>
        <translation>Der Snapshot wurde nach dem Laden auf dem Datenträger geändert (vielleicht vom Emulator), auch bei Werten, die Sie hier geändert haben:

%1

Ja: die hier eingegebenen Werte über die auf dem Datenträger speichern.
Nein: für diese die Werte auf dem Datenträger behalten und Ihre anderen Änderungen speichern.
Abbrechen: nichts speichern.</translation>
    </message>
    <message>
        <source>Good bye and thank you for using &apos;Tavrel Chara Editor&apos;</source>
        <translation>Auf Wiedersehen und danke, dass Sie &apos;Tavrel Chara Editor&apos; benutzt haben</translation>
    </message>
    <message>
        <source>Made By the Tavrel Editor team


E-mail: team@tavrel-editor.example
Web: https://tavrel-editor.example (version %1)</source>
        <translation>Gemacht vom Team des Tavrel Editor


E-Mail: team@tavrel-editor.example
Web: https://tavrel-editor.example (Version %1)</translation>
    </message>
    <message>
        <source>About Tavrel Chara Editor...</source>
        <translation>Über Tavrel Chara Editor...</translation>
    </message>
    <message>
        <source>Tavrel Character Editor</source>
        <translation>Tavrel Charakter-Editor</translation>
    </message>
    <message>
        <source>Load ZST file...</source>
        <translation>ZST-Datei laden...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Load     </source>
        <translation>&amp;Laden     </translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Strength:</source>
        <translation>Stärke:</translation>
    </message>
    <message>
        <source>Agility:</source>
        <translation>Geschick:</translation>
    </message>
    <message>
        <source>Vitality:</source>
        <translation>Vitalität:</translation>
    </message>
    <message>
        <source>Magic P.:</source>
        <translation>Magiekr.:</translation>
    </message>
    <message>
        <source>HP:</source>
        <translation>HP:</translation>
    </message>
    <message>
        <source>MP:</source>
        <translation>MP:</translation>
    </message>
    <message>
        <source>HP in Battle:</source>
        <translation>HP im Kampf:</translation>
    </message>
    <message>
        <source>LVL:</source>
        <translation>LVL:</translation>
    </message>
    <message>
        <source>&amp;Heal %1</source>
        <translation>%1 &amp;heilen</translation>
    </message>
    <message>
        <source>No earlier value saved</source>
        <translation>Kein früherer Wert gespeichert</translation>
    </message>
    <message>
        <source>%1, before the save of %2</source>
        <translation>%1, vor dem Speichern am %2</translation>
    </message>
    <message>
        <source>Heal the part&amp;y</source>
        <translation>Ganze &amp;Party heilen</translation>
    </message>
    <message>
        <source>%1 (stored as %2, above the maximum), before the save of %3</source>
        <translation>%1 (gespeichert war %2, über dem Höchstwert), vor dem Speichern am %3</translation>
    </message>
    <message>
        <source>Nothing was healed.</source>
        <translation>Es wurde nichts geheilt.</translation>
    </message>
</context>
</TS>
