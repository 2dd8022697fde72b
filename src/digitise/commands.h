// The digitising commands of the "Diagramm" menu, as the main loop starts them.
#pragma once

namespace digitise {

// "Kalibrieren": three reference points and the dialog of reference values and divisions.
void Calibrate();
// "Messen": numbered points into TABELLE.TMP, then the offer to save them as NAME.DAT.
void MeasurePoints();
// "Planimetrieren": fills a clicked outline and reports its extent and area.
void Planimeter();

}  // namespace digitise
