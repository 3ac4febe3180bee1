#pragma once

#include "common/Eingabefehler.h"
#include "depot/DepotRows.h"
#include "dialogs/DialogFrame.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;

// "Wertpapier Verkauf": all or part of the position selected in the depot
// grid. Shows price, gain/loss and per cent while the user types
// and books through DepotVerkaufBuchen. Opened by the depot page's "Verkauf"
// button and grid item; the depot page reloads after it closes.
class TForm_DepotVerkauf final : public DialogFrame {
    Q_OBJECT
public:
    TForm_DepotVerkauf(Session& session, const DepotPosition& position, QWidget* parent);

public Q_SLOTS:
    // Quantity check (S > A refused, S := 0), then recomputation.
    void FloatSpinEditExDepotVerkaufStueckExit();
    // S := A, then as leaving Stück.
    void ButtonDepotVerkaufAlleClick();
    // A negative rate turned positive, then recomputation.
    void FloatSpinEditExDepotVerkaufKursExit();
    void FloatSpinEditExDepotVerkaufSteuernExit();
    void BitBtnDepotVerkaufSpeichernClick();
    void BitBtnDepotVerkaufAbbrechenClick() { reject(); }

private:
    // Preis, Gewinn/Verlust, GV % and their colours.
    void neuRechnen();
    // Shows a refusal with the dialog's caption and focuses its field (Stück
    // set to 0 and selected after the quantity messages).
    void ablehnen(Eingabefehler fehler);
    QWidget* einheit(DecimalEdit* field, const QString& label, const QString& unit);

    Session& m_session;
    QDateTimeEdit* DateTimePicker;
    QLineEdit* EditDepotVerkaufBroker;
    QLineEdit* EditDepotVerkaufWertpapier;
    QLineEdit* EditDepotVerkaufISIN;
    QLineEdit* EditDepotVerkaufTyp;
    DecimalEdit* FloatSpinEditExDepotVerkaufStueck;
    QPushButton* ButtonDepotVerkaufAlle;
    DecimalEdit* FloatSpinEditExDepotVerkaufStueckVerfuegbar;
    DecimalEdit* FloatSpinEditExDepotVerkaufKurs;
    DecimalEdit* FloatSpinEditExDepotVerkaufKaufkurs;
    DecimalEdit* FloatSpinEditExDepotVerkaufPreis;
    DecimalEdit* FloatSpinEditExDepotVerkaufGebuehr;
    DecimalEdit* FloatSpinEditExDepotVerkaufSteuern;
    DecimalEdit* FloatSpinEditExDepotVerkaufGV;
    DecimalEdit* FloatSpinEditExDepotVerkaufGVP;
    QLabel* LabelID;
    QPushButton* BitBtnDepotVerkaufSpeichern;
    QPushButton* BitBtnDepotVerkaufAbbrechen;
};

} // namespace ww
