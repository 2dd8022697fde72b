// The text of the manual HANDBUCH.EXE shows, in UTF-8 (code page 437 characters only). A line
// "= TITLE" starts a chapter on a new page, "== TITLE" a section; both are shown highlighted.
#include "hw/handbuch.h"

namespace hw {

std::string_view ManualText() {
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

Blättern Sie mit Bild↓ weiter.
= 1. Das Menü, die Maus und die Tastatur

Alle Befehle wählen Sie in der Menüleiste in der obersten Bildschirmzeile:

  ≡         Einführungsbildschirm
  Datei     Diagramm einlesen, Handbuch einsehen
  Diagramm  Kalibrieren, Messen, Planimetrieren
  Tools     Ausgabetabelle formatieren (in dieser Version nicht verfügbar),
            Farbänderung des Diagramms
  Beenden   EXIT - Rückkehr zu DOS

In der untersten Zeile erklärt ein Hilfetext den Eintrag, auf dem der
Leuchtbalken gerade steht. Einträge in roter Schrift sind im Augenblick
nicht wählbar: "Messen" etwa erst nach dem Kalibrieren.

Mit der Maus zeigen Sie auf einen Menütitel und klicken auf den Eintrag.
Die rechte Maustaste oder ein Klick neben das Menü schließt das Menü, ohne
etwas auszuführen.

Mit der Tastatur wechseln Sie mit ← und → zwischen den Menüs, mit ↑ und ↓
zwischen den Einträgen; Pos1 und Ende springen zum ersten und letzten
Eintrag. Enter führt den Eintrag aus, Esc bricht ab. Der unterstrichene
Buchstabe eines Eintrags (auch mit Alt) wählt ihn sofort.
= 2. Ein Diagramm einlesen

"Datei / Diagramm einlesen" zeigt alle PCX-Dateien des aktuellen
Verzeichnisses in einer Liste. Wählen Sie mit ↑ und ↓ (Bild↑, Bild↓, Pos1
und Ende blättern) und Enter, oder mit einem Doppelklick. Esc verlässt die
Liste; dann erscheint wieder das Startbild.

GRAFMESS liest PCX-Grafiken mit 640x480 Bildpunkten und 16 Farben oder mit
640x480 Bildpunkten und 2 Farben (schwarz-weiß). Eine Datei, die keine
PCX-Datei ist oder eine andere Auflösung hat, wird mit einer Meldung
abgewiesen; das bisherige Bild bleibt dann erhalten.

Scannen Sie das Diagramm möglichst so, dass es das Bild ausfüllt. Ein leicht
schief eingescanntes Diagramm ist kein Problem: die Achsen werden beim
Kalibrieren aus den angeklickten Punkten bestimmt.

Andere Bilder bringen Sie vor dem Start von GRAFMESS mit

  grafmess --import BILD.PNG

in die richtige Form: PNG, JPEG, TIFF, BMP, GIF, WebP, eine Seite einer PDF-
Datei oder eine PCX-Datei beliebiger Größe wird als PCX-Grafik mit 640x480
Bildpunkten in das aktuelle Verzeichnis geschrieben. Mit --corners geben Sie
die vier Ecken der Diagrammfläche an (oben links, oben rechts, unten rechts,
unten links); sie wird dann gerade gerückt und mit Rand eingepasst.
Mit --colours 2 entsteht ein Schwarz-Weiß-Bild, mit --output NAME bestimmen
Sie den Dateinamen.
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
vorn. Wählen Sie Punkte, deren Werte Sie an der Achsenbeschriftung ablesen
können, und möglichst weit auseinander: das macht die Messung genauer.

Danach tragen Sie im Eingabefenster die Werte ein.

== Die Werte der Bezugspunkte

  linker  Diagrammreferenzwert   x-Wert am Ursprung
  rechter Diagrammreferenzwert   x-Wert am Abszissenpunkt
  unterer Diagrammreferenzwert   y-Wert am Ursprung
  oberer  Diagrammreferenzwert   y-Wert am Ordinatenpunkt
  Einteilung der Abzisse         LINEAR oder LOGARITHMISCH
  Einteilung der Ordinate        LINEAR oder LOGARITHMISCH

Zahlen schreiben Sie mit Dezimalpunkt (2.5, nicht 2,5); ein Komma beendet
die Zahl. Enter oder Esc geht zum nächsten Feld, ↑ zum vorigen. Im
Einteilungsfeld gilt eine Achse nur als linear, wenn dort LINEAR steht;
jeder andere Text (auch ein leeres Feld) ergibt LOGARITHMISCH. Eine
logarithmische Achse braucht zwei positive Werte, sonst bleibt sie LINEAR.
Nach dem Feld der Ordinate bestätigen Sie es ein letztes Mal mit Enter.
Beim nächsten Kalibrieren stehen die alten Werte schon in den Feldern.

"Messen" wird wählbar, wenn der linke und der rechte Wert verschieden sind;
"Planimetrieren" zusätzlich nur, wenn beide Achsen linear sind.

Die Werte rundet GRAFMESS auf die Genauigkeit eines Bildpunkts: auf einer
linearen Achse auf die Stelle, in der sich der Wert von einem Bildpunkt zum
nächsten ändert (0.025 je Bildpunkt ergibt zwei Nachkommastellen), auf einer
logarithmischen Achse auf vier gültige Ziffern.
= 4. Messen

"Diagramm / Messen" zeigt das Fadenkreuz über dem ganzen Bild. Bewegen Sie
es mit der Maus oder bildpunktweise mit den Pfeiltasten auf einen Punkt der
Kurve und bestätigen Sie mit der linken Maustaste oder mit Enter.

Jeder Punkt bekommt ein kleines Kreuz und eine Nummer; oben links erscheinen
kurz seine Werte, zum Beispiel

   5; 50      1.Diagrammpunkt

Solange Sie die rechte Maustaste gedrückt halten, zeigt GRAFMESS oben links
laufend die Diagrammwerte unter dem Fadenkreuz, ohne einen Punkt zu setzen.
So finden Sie eine Stelle, bevor Sie sie messen.

Esc beendet die Messreihe. Wurde mindestens ein Punkt gemessen, fragt
GRAFMESS nach einem Dateinamen (höchstens acht Zeichen, ohne Endung) und
speichert die Tabelle als NAME.DAT. Gibt es die Datei schon, fragt
GRAFMESS, ob sie überschrieben werden soll: J überschreibt, jede andere
Taste fragt erneut nach einem Namen. Zum Schluss meldet GRAFMESS, unter
welchem Namen die Tabelle gesichert wurde.

Jede Messreihe beginnt eine neue Tabelle; die Kreuze verschwinden, wenn das
Bild neu gezeichnet wird.
= 5. Die Tabelle NAME.DAT

NAME.DAT ist eine Textdatei mit einer Zeile je Punkt: die Nummer des Punkts,
sein x-Wert und sein y-Wert. Vor jeder Zahl steht ein Leerzeichen oder das
Minuszeichen, hinter jeder Zahl ein Leerzeichen; jede Zeile endet mit CR LF.
Die Zahlen haben einen Dezimalpunkt und keine führende Null.

Beispiel für drei Punkte:

   1  5  50
   2  5  49.7
   3  13.48  114.3

und für einen Punkt bei x = -1.5, y = 0.25 mit der Nummer 12:

   12 -1.5  .25

Sehr große oder kleine Werte stehen in Exponentenschreibweise, etwa
1.234568E+07.

Die Datei lässt sich in jede Tabellenkalkulation oder jedes Auswerte-
programm einlesen: als Trennzeichen gilt das Leerzeichen.
= 6. Planimetrieren

"Diagramm / Planimetrieren" misst die Fläche innerhalb eines Umrisses, etwa
die Schleife eines Indikatordiagramms. Es ist nur bei einem kalibrierten
Diagramm mit zwei linearen Achsen wählbar.

Klicken Sie die Ecken des Umrisses der Reihe nach an (linke Maustaste oder
Enter); GRAFMESS verbindet sie mit grünen Linien. Esc schließt den Umriss
zur ersten Ecke und füllt ihn. Nach einem Tastendruck zählt GRAFMESS die
Bildpunkte und zeigt oben links:

  Länge:      Breite des umschließenden Rechtecks in x-Einheiten
  Höhe:       Höhe des Rechtecks in y-Einheiten
  Diagonale:  Diagonale des Rechtecks
  Fläche:     die eingeschlossene Fläche in x-Einheiten mal y-Einheiten

Die Fläche ist die Fläche des Rechtecks mal dem Anteil seiner Bildpunkte,
die im Umriss liegen. Die Umrisslinie selbst zählt dabei zur Fläche.
Grüne Bildpunkte des Diagramms (Farbe 2) im Rechteck gelten als Rand und
zählen mit; ändern Sie solche Farben vorher mit der Farbänderung.
Die Füllung beginnt im Mittel der Ecken: bei stark eingebuchteten Umrissen
kann dieser Punkt außerhalb liegen, dann stimmt das Ergebnis nicht.
Die Ecken stehen danach auch in TABELLE.TMP.
= 7. Farbänderung des Diagramms

"Tools / Farbänderung des Diagramms" ersetzt eine der 16 Bildfarben durch
eine andere, zum Beispiel um eine störende Hintergrundfarbe zu entfernen
oder um grüne Linien vor dem Planimetrieren umzufärben. Es ist wählbar,
sobald ein Diagramm eingelesen ist.

Eine Farbtafel zeigt die 16 Farben mit ihren Nummern 0 bis 15. Geben Sie
die zu ändernde Ausgangsfarbennummer und die gewünschte Zielfarbennummer
ein; die beiden Nummern müssen verschieden sein. GRAFMESS zeichnet das Bild
neu und färbt alle Bildpunkte der Ausgangsfarbe in der Zielfarbe.

Danach fragt GRAFMESS, ob die Änderung durch Überschreiben der PCX-Datei
gesichert werden soll. J schreibt das geänderte Bild unter dem alten Namen
zurück (immer als PCX-Grafik mit 16 Farben); jede andere Taste lässt die
Datei unverändert, und die Änderung verschwindet beim nächsten Neuzeichnen.
Legen Sie von wertvollen Vorlagen vorher eine Kopie an.
= 8. Eingabefelder

Zahlen und Namen geben Sie in kleinen weißen Feldern ein. Ein Feld beginnt
im Überschreibmodus: was Sie tippen, ersetzt den Text unter dem Cursor.
Der Cursor steht am Anfang des Felds, und Zahlen beginnen dort mit einem
Leerzeichen: steht im Feld 100 und Sie tippen 40, so steht danach 4000 im
Feld. Löschen Sie überzählige Ziffern mit Entf, tippen Sie Leerzeichen
darüber, oder schalten Sie mit Einfg in den Einfügemodus.

  Einfg       schaltet zwischen Überschreib- und Einfügemodus um (der
              Cursor ist im Einfügemodus breiter); der Modus bleibt für
              alle folgenden Felder erhalten
  ← →         Cursor um ein Zeichen bewegen
  Pos1        an den Anfang des Felds
  Ende        hinter das letzte Zeichen
  Entf        löscht das Zeichen unter dem Cursor, der Rest rückt nach
  Rücktaste   löscht das Zeichen vor dem Cursor (im Überschreibmodus wird
              es durch ein Leerzeichen ersetzt)
  Enter       beendet die Eingabe
  Esc         wie Enter
  ↑           zurück zum vorigen Feld (beim Kalibrieren)

Buchstaben werden in Großbuchstaben umgewandelt; Leerzeichen in Zahlen
werden überlesen.
= 9. Arbeiten ohne Maus

GRAFMESS lässt sich ganz ohne Maus bedienen:

  Menü          ← → ↑ ↓, Pos1, Ende, Enter, Esc, unterstrichene Buchstaben
  Dateiliste    ↑ ↓, Bild↑, Bild↓, Pos1, Ende, Enter, Esc
  Fadenkreuz    die Pfeiltasten bewegen es um einen Bildpunkt (gedrückt
                gehalten etwa vier Bildpunkte je Sekunde); Enter bestätigt
                den Punkt, Esc beendet die Reihe
  Meldungen     Enter (oder eine beliebige Taste, wenn es die Meldung sagt)

Das Fadenkreuz folgt dem Mauszeiger; ist kein Maustreiber geladen, bleibt
es in der linken oberen Ecke stehen. Zum Messen und Kalibrieren brauchen Sie
deshalb einen Maustreiber, auch wenn Sie nur die Tastatur benutzen. Die
laufende Anzeige der Diagrammwerte gibt es nur mit der rechten Maustaste.

Der Schalter /B beim Start wählt die einfarbigen Menüfarben, etwa für
Bildschirme mit wenig Kontrast.
= 10. Dateien, die GRAFMESS schreibt

Alle Dateien liegen im aktuellen Verzeichnis:

  NAME.DAT       die gesicherte Tabelle einer Messreihe (Kapitel 5)
  TABELLE.TMP    die Tabelle der letzten Messreihe oder die Ecken der
                 letzten Planimetrie; sie wird bei jeder Messung neu
                 angelegt und bleibt nach dem Programmende erhalten
  FILELIST.TMP   die Liste der PCX-Dateien für "Diagramm einlesen"
  NAME.PCX       das Diagramm selbst, nur wenn Sie eine Farbänderung mit J
                 zurückschreiben

Das Startbild heißt grafmess.pic und muss im Verzeichnis liegen.
"EXIT - Rückkehr zu DOS" im Menü "Beenden" beendet GRAFMESS.
)TEXT";
}

}  // namespace hw
