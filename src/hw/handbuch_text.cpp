// The text of the manual HANDBUCH.EXE shows, in UTF-8 (code page 437 characters only). A line
// "= TITLE" starts a chapter on a new page, "== TITLE" a section; both are shown highlighted.
#include "hw/handbuch.h"

namespace hw {

// The view refers to a string literal, so it stays valid for the whole run and callers need not
// copy it. ManualLines reads the marks only at the start of a line and with their blank, so a line
// of body text must not begin with "= " or "== ". Lines are not wrapped: each line here becomes
// one screen row, written from column 1, which leaves 79 columns. The chapter numbers are typed by
// hand, so renumbering means changing the headings, the list under "Inhalt" and the references
// such as "Kapitel 5" in the other chapters.
std::string_view ManualText() {
  // Only "= " forces a new page. The two "== " sections of chapter 3 open pages because exactly 23
  // lines stand before each, so one line more or less there moves their headings off the top row.
  // The opening page and chapter 1 also fill 23 lines exactly; an empty line before the next "= "
  // would make 24, which is padded to 46 and shows a blank page. The raw string keeps quotes and
  // line breaks as typed. The 29 bytes of the table example in chapter 5 are 13 and 12 characters
  // plus two CR LF pairs, so changed values need a new count.
  return R"TEXT(
= GRAFMESS V1.0 - Handbuch

GRAFMESS macht aus einem gescannten Diagramm wieder Zahlen. Sie laden das
Diagramm als PCX-Grafik, legen mit drei Bezugspunkten seinen Maßstab fest und
klicken dann die Punkte an, deren Werte Sie brauchen. GRAFMESS zeigt die
Werte an und speichert sie als Tabelle in einer Datei mit der Endung .DAT.
Außerdem misst GRAFMESS Flächen (Planimetrieren) und kann Farben im Bild
ändern.

Inhalt

   1. Das Menü, die Maus und die Tastatur
   2. Ein Diagramm einlesen
   3. Kalibrieren
   4. Messen
   5. Die Tabelle NAME.DAT
   6. Planimetrieren
   7. Farbänderung des Diagramms
   8. Eingabefelder
   9. Arbeiten ohne Maus
  10. Dateien, die GRAFMESS schreibt

Blättern Sie mit Bild↓ weiter; Esc führt zurück zu GRAFMESS.
= 1. Das Menü, die Maus und die Tastatur

Alle Befehle wählen Sie in der Menüleiste in der obersten Bildschirmzeile:

  ≡         Einführungsbildschirm
  Datei     Diagramm einlesen, Handbuch einsehen
  Diagramm  Kalibrieren, Messen, Planimetrieren
  Tools     Ausgabetabelle formatieren (in dieser Version nicht verfügbar),
            Farbänderung des Diagramms
  Beenden   EXIT - Rückkehr zu DOS

In der untersten Zeile erklärt ein Hilfetext den markierten Eintrag. Rote
Einträge sind gerade nicht wählbar, "Messen" etwa erst nach dem Kalibrieren.

Mit der Maus klicken Sie auf einen Menütitel und dann auf den Eintrag, oder
Sie ziehen mit gedrückter linker Taste vom Titel zum Eintrag. Ein Klick auf
≡ zeigt den Einführungsbildschirm. Die rechte Maustaste, Esc oder ein Klick
neben das Menü führen nichts aus; das Menü bleibt geöffnet.

Mit der Tastatur wechseln Sie mit ← und → zwischen den Menüs, mit ↑ und ↓
zwischen den Einträgen; Pos1 und Ende springen zum ersten und letzten
Eintrag. Enter oder der unterstrichene Buchstabe (auch mit Alt) führt den
Eintrag aus. Alt allein schließt das Menü; ← oder → öffnet es wieder.
= 2. Ein Diagramm einlesen

"Datei / Diagramm einlesen" listet die PCX-Dateien des aktuellen
Verzeichnisses. Wählen Sie mit ↑ ↓, Bild↑ Bild↓, Pos1, Ende oder dem
Anfangsbuchstaben und Enter, oder mit einem Doppelklick. Esc oder die rechte
Maustaste bricht ab; dann erscheint wieder das Startbild.

GRAFMESS liest PCX-Grafiken mit 640x480 Bildpunkten und 16 oder 2 Farben
(Bilder mit 2 Farben erscheinen schwarz und blau). Andere Dateien weist es
mit einer Meldung ab; das bisherige Bild bleibt dann.

Bilder anderer Art (PNG, JPEG, TIFF, BMP, GIF, WebP, eine PDF-Seite oder eine
PCX-Datei beliebiger Größe) ziehen Sie auf das Fenster, oder Sie starten
"grafmess --open BILD". Das Bild erscheint mit vier Ecken am Rahmen der
Diagrammfläche, den GRAFMESS gefunden hat (sonst an den Ecken des Bildes).
Tab wählt die nächste Ecke im Uhrzeigersinn, Umschalt+Tab die vorige; die
Pfeiltasten schieben sie um einen Bildpunkt, mit Umschalt um zehn, und die
Maus zieht sie. Enter liest das Bild ein: die Fläche wird gerade gerückt und
mit Rand als PCX-Grafik in den Ordner geschrieben und, wenn GRAFMESS im Menü
wartet, gleich gezeigt. Esc bricht ab und schreibt nichts.

Ohne Fenster macht der Befehl

  grafmess --import BILD [--corners X1,Y1,X2,Y2,X3,Y3,X4,Y4] [--output NAME]

die PCX-Grafik im aktuellen Ordner (mit --dir ORDNER in einem anderen).
Ohne --corners sucht er den Rahmen selbst; --corners nennt die Ecken der
Diagrammfläche im Bild (oben links, oben rechts, unten rechts, unten links).
--colours 2 ergibt 2 Farben. Ausgegeben werden der Dateiname und die
Bildpunkte der Ecken im neuen Bild; die 4., 3. und 1. Ecke sind die
Bezugspunkte.
= 3. Kalibrieren

"Diagramm / Kalibrieren" verbindet die Bildpunkte mit den Werten des
Diagramms. Es ist wählbar, sobald ein Diagramm eingelesen ist (nicht für das
Startbild).

Nach dem Hinweis (Enter) klicken Sie mit dem Fadenkreuz und der linken
Maustaste drei Bezugspunkte an, in dieser Reihenfolge:

  1. den Ursprung          (linke untere Ecke des Diagramms)
  2. einen Abszissenpunkt  (rechts unten, auf der x-Achse)
  3. einen Ordinatenpunkt  (links oben, auf der y-Achse)

Jeder Punkt wird mit einem grünen Kreuz markiert. Der Abszissenpunkt muss
mehr als 20 Bildpunkte rechts vom Ursprung liegen, der Ordinatenpunkt mehr
als 20 Bildpunkte darüber; sonst beginnt die Kalibrierung ohne Meldung von
vorn. Esc bricht die Kalibrierung ab; die bisherige bleibt dann gültig.
Wählen Sie Punkte, deren Werte Sie an der Achsenbeschriftung ablesen können,
und möglichst weit auseinander: das macht die Messung genauer. Die Werte
tragen Sie danach im Eingabefenster ein (Kapitel 8 erklärt die Felder).

"Messen" wird wählbar, wenn der linke und der rechte Wert verschieden sind;
"Planimetrieren" zusätzlich nur, wenn beide Achsen linear sind.
== Die Werte der Bezugspunkte

  linker  Diagrammreferenzwert   x-Wert am Ursprung
  rechter Diagrammreferenzwert   x-Wert am Abszissenpunkt
  unterer Diagrammreferenzwert   y-Wert am Ursprung
  oberer  Diagrammreferenzwert   y-Wert am Ordinatenpunkt
  Einteilung der Abzisse         LINEAR oder LOGARITHMISCH
  Einteilung der Ordinate        LINEAR oder LOGARITHMISCH

Zahlen schreiben Sie mit Dezimalpunkt (2.5, nicht 2,5); ein Komma beendet
die Zahl, und Text ohne Zahl ergibt 0. Enter oder Esc geht zum nächsten
Feld, ↑ zum vorigen; ↑ im ersten Feld springt zur letzten Bestätigung.

Eine Achse ist linear, wenn im Einteilungsfeld LINEAR steht (Groß- oder
Kleinbuchstaben); jeder andere Text, auch ein leeres Feld, ergibt
LOGARITHMISCH. Tippen Sie also zum Beispiel LOG über LINEAR. Eine
logarithmische Achse braucht zwei positive Werte, sonst bleibt sie
LINEAR.

Nach dem Feld der Ordinate steht der Cursor zur Bestätigung noch einmal in
diesem Feld: Enter beendet die Eingabe. Was Sie dort noch ändern, wird
nicht übernommen; mit ↑ kommen Sie zurück in die Felder. Beim nächsten
Kalibrieren stehen die alten Werte schon in den Feldern.
== Die Rundung

GRAFMESS rundet jeden Wert auf das, was ein Bildpunkt auflösen kann. Auf
einer linearen Achse wird auf die Stelle der ersten gültigen Ziffer der
Änderung von einem Bildpunkt zum nächsten gerundet, höchstens auf ganze
Zahlen: 0.025 je Bildpunkt ergibt zwei Nachkommastellen, 0.3 eine, 2 oder
25 ganze Zahlen. Auf einer logarithmischen Achse wird auf vier gültige
Ziffern gerundet, ab 1000 auf ganze Zahlen (9.943, 314.4, 12345).
Genauer als diese Stelle kann keine Messung sein.

Bei einem schief eingescannten Diagramm weichen die Werte an den
Bezugspunkten selbst geringfügig ab (etwa 10.01 statt 10).
= 4. Messen

"Diagramm / Messen" zeigt ein Fadenkreuz über dem ganzen Bild. Bewegen Sie
es mit der Maus oder bildpunktweise mit den Pfeiltasten auf einen Punkt der
Kurve und bestätigen Sie mit der linken Maustaste oder mit Enter. Der Punkt
bekommt ein kleines Kreuz und die nächste Nummer; oben links stehen kurz
seine Werte:

   5; 50      1.Diagrammpunkt

Solange Sie die rechte Maustaste gedrückt halten, zeigt GRAFMESS oben links
laufend die Werte unter dem Fadenkreuz, ohne einen Punkt zu setzen (auch
beim Planimetrieren).

Esc beendet die Messreihe. Wurde mindestens ein Punkt gemessen, fragt
GRAFMESS nach einem Dateinamen: bis zu acht Buchstaben (auch Umlaute),
Ziffern oder _ - $ ~ ! # % & ' ( ) { } @ ^, ohne Endung; .DAT wird angehängt.
Ohne Namen geht es nicht weiter; nur wenn die Datei nicht geschrieben werden
konnte, bricht Esc im leeren Feld ab (die Punkte bleiben in TABELLE.TMP).
Gibt es die Datei schon, überschreibt J sie; jede andere Taste fragt erneut
nach einem Namen. Zum Schluss nennt GRAFMESS den Namen der Datei; eine
beliebige Taste führt zurück zum Menü. Jede Messreihe beginnt eine neue
Tabelle; die Kreuze verschwinden, sobald das Bild neu gezeichnet wird.
= 5. Die Tabelle NAME.DAT

NAME.DAT ist eine Textdatei mit einer Zeile je Punkt: Nummer, x-Wert und
y-Wert. Vor jeder Zahl steht ein Leerzeichen oder das Minuszeichen, hinter
jeder Zahl ein Leerzeichen; jede Zeile endet mit CR LF. Nachkommastellen
folgen einem Dezimalpunkt, ohne Null davor (.5); geschrieben werden
höchstens sieben gültige Ziffern, sehr große oder kleine Werte in
Exponentenschreibweise (1.234568E+07).

Beispiel: LINEAR.PCX, kalibriert mit x = 0 und y = 0 am Ursprung, x = 10 am
Abszissenpunkt und y = 100 am Ordinatenpunkt, beide Achsen linear. Für zwei
gemessene Punkte der Kurve enthält MESSUNG1.DAT genau diese 29 Bytes
(· steht für ein Leerzeichen, jede Zeile endet mit CR LF):

   ·1··.5··32.6·
   ·2··4··75.9·

Ein Punkt bei x = -1.5 und y = 0.25 mit der Nummer 12 ergibt die Zeile

   ·12·-1.5··.25·

Tabellenkalkulationen lesen die Datei als Text mit dem Leerzeichen als
Trennzeichen (mehrere zählen als eines) und dem Punkt als Dezimalzeichen.
= 6. Planimetrieren

"Diagramm / Planimetrieren" misst die Fläche innerhalb eines Umrisses, etwa
die Schleife eines Indikatordiagramms. Es ist nur bei einem kalibrierten
Diagramm mit zwei linearen Achsen wählbar.

Klicken Sie die Ecken des Umrisses der Reihe nach an (linke Maustaste oder
Enter); GRAFMESS verbindet sie mit grünen Linien. Esc schließt den Umriss
zur ersten Ecke und füllt ihn (vor der ersten Ecke führt Esc zurück zum
Menü). Nach einem Tastendruck oder Mausklick zählt GRAFMESS die Bildpunkte
und zeigt oben links:

  Länge:      Breite des umschließenden Rechtecks in x-Einheiten
  Höhe:       Höhe des Rechtecks in y-Einheiten
  Diagonale:  Diagonale des Rechtecks aus Länge und Höhe
  Fläche:     die eingeschlossene Fläche in x-Einheiten mal y-Einheiten

Die Fläche ist die Fläche des Rechtecks mal dem Anteil seiner Bildpunkte im
Umriss; die Umrisslinie zählt mit. Nimmt x nach rechts ab, werden Länge und
Fläche negativ. Grüne Bildpunkte (Farbe 2) halten die Füllung auf und zählen
zur Fläche: färben Sie sie vorher um und sichern Sie dabei mit J (Kapitel 7).
Die Füllung beginnt im Mittel der Ecken; liegt es bei einem stark
eingebuchteten Umriss außerhalb, stimmt das Ergebnis nicht.
= 7. Farbänderung des Diagramms

"Tools / Farbänderung des Diagramms" ersetzt eine der 16 Bildfarben durch
eine andere, zum Beispiel um eine störende Hintergrundfarbe zu entfernen
oder um grüne Linien vor dem Planimetrieren umzufärben. Es ist wählbar,
sobald ein Diagramm eingelesen ist.

Eine Farbtafel zeigt die 16 Farben mit ihren Nummern 0 bis 15. Geben Sie
die zu ändernde Ausgangsfarbennummer und die gewünschte Zielfarbennummer
ein (↑ führt zurück ins erste Feld). Beide Nummern müssen zwischen 0 und 15
liegen und verschieden sein, sonst fragt GRAFMESS ohne Meldung erneut.
GRAFMESS zeichnet das Bild neu und färbt alle Bildpunkte der Ausgangsfarbe
in der Zielfarbe.

Danach fragt GRAFMESS, ob die Änderung durch Überschreiben der PCX-Datei
gesichert werden soll. J schreibt den ganzen Bildschirm unter dem alten
Namen zurück (immer als PCX-Grafik mit 16 Farben); jede andere Taste oder
ein Mausklick lässt die Datei unverändert, und die Änderung verschwindet
beim nächsten Neuzeichnen. Legen Sie von wertvollen Vorlagen vorher eine
Kopie an.
= 8. Eingabefelder

Zahlen und Namen geben Sie in kleinen weißen Feldern ein; der Cursor steht
zu Beginn am Anfang des Felds. GRAFMESS startet im Überschreibmodus: was Sie
tippen, ersetzt das Zeichen unter dem Cursor. Zahlen beginnen mit einem
Leerzeichen: steht im Feld 100 und Sie tippen 40, so steht danach 4000 im
Feld. Entfernen Sie überzählige Ziffern mit Entf oder tippen Sie Leerzeichen
darüber (im Einfügemodus ergäbe sich 40100: Leerzeichen werden überlesen).

  Einfg       wechselt zwischen Überschreib- und Einfügemodus; der Modus gilt
              für alle folgenden Felder (im Einfügemodus: breiterer Cursor)
  ← →         Cursor um ein Zeichen bewegen
  Pos1        an den Anfang des Felds
  Ende        hinter das letzte Zeichen (im vollen Feld auf das letzte)
  Entf        löscht das Zeichen unter dem Cursor, der Rest rückt nach
  Rücktaste   löscht das Zeichen vor dem Cursor; im Einfügemodus rückt der
              Rest nach, im Überschreibmodus bleibt ein Leerzeichen
  Enter, Esc  beenden die Eingabe
  ↑           zurück zum vorigen Feld (Kalibrieren, Farbänderung)
  ↓, Tab      an den Anfang des Felds

Wer über den Rand des Felds hinaus tippt oder den Cursor hinausbewegt, landet
ebenfalls am Anfang. Kleinbuchstaben, auch Umlaute, werden zu Großbuchstaben.
= 9. Arbeiten ohne Maus

GRAFMESS lässt sich ganz mit der Tastatur bedienen:

  Menü          ← → ↑ ↓, Pos1, Ende, Enter, unterstrichene Buchstaben
  Dateiliste    ↑ ↓, Bild↑, Bild↓, Pos1, Ende, Anfangsbuchstaben, Enter,
                Esc
  Fadenkreuz    die Pfeiltasten bewegen es um einen Bildpunkt (gedrückt
                gehalten etwa vier Bildpunkte je Sekunde); Enter bestätigt
                den Punkt, Esc beendet die Reihe
  Meldungen     eine beliebige Taste; der Hinweis beim Kalibrieren und die
                Meldung über ein abgewiesenes Bild nur mit Enter
  Fragen J/N    J für ja, jede andere Taste für nein

Das Fadenkreuz folgt dem Mauszeiger. Ist kein Maustreiber geladen, steht
es zuerst in der Bildmitte, danach am zuletzt gewählten Punkt, und nur die
Pfeiltasten bewegen es: Kalibrieren, Messen und Planimetrieren gehen dann
mit der Tastatur allein. Die laufende Anzeige der Diagrammwerte gibt es nur
mit der rechten Maustaste.

Mit dem Schalter /B beim Start (grafmess /B) zeigt GRAFMESS Menüs,
Meldungen und Hilfetexte schwarz auf Hellgrau statt in Farbe, etwa für
einfarbige Bildschirme.
= 10. Dateien, die GRAFMESS schreibt

Alle Dateien liegen im aktuellen Verzeichnis:

  NAME.DAT       die gesicherte Tabelle einer Messreihe (Kapitel 5)
  TABELLE.TMP    die Tabelle der letzten Messreihe oder die Ecken der
                 letzten Planimetrie, im selben Format; sie wird bei jedem
                 Messen und Planimetrieren neu angelegt und bleibt nach dem
                 Programmende erhalten
  FILELIST.TMP   die Liste der PCX-Dateien für "Diagramm einlesen"; sie
                 wird jedes Mal neu geschrieben
  NAME.PCX       das Diagramm selbst, nur wenn Sie eine Farbänderung mit J
                 zurückschreiben

Das Startbild heißt grafmess.pic und muss im Verzeichnis liegen.
"EXIT - Rückkehr zu DOS" im Menü "Beenden" beendet GRAFMESS.
)TEXT";
}

}  // namespace hw
