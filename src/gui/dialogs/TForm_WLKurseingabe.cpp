/*
 * Asks for a target price and stores it for the entry named by id(). The click handler puts the
 * accepted value back into the field before handing the write to speichern().
 */
#include "dialogs/TForm_WLKurseingabe.h"

#include "prices/Watchlist.h"
#include "widgets/DecimalEdit.h"

#include <QPushButton>

namespace ww {

TForm_WLKurseingabe::TForm_WLKurseingabe(Database& db, QWidget* parent)
    : DepotWertEingabe(db, QStringLiteral("Form_WLKurseingabe"), QStringLiteral("Zielkurs eingeben"),
                       QStringLiteral("FloatSpinEditExWLKurseingabe"), QStringLiteral("BitBtnWLKurseingabe"),
                       parent) {
    connect(okButton(), &QPushButton::clicked, this, &TForm_WLKurseingabe::BitBtnWLKurseingabeClick);
    field()->setFocus();
}

void TForm_WLKurseingabe::BitBtnWLKurseingabeClick() {
    const double ziel = enteredValue();
    field()->setValue(ziel);
    // ziel is captured by value, so the number stored is the one just shown.
    speichern([this, ziel] {
        zielkursSetzen(db(), id(), ziel);
        return Eingabefehler::Keiner;
    });
}

} // namespace ww
