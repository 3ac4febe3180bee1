#pragma once

#include "dialogs/TForm_DepotWertEingabe.h"

namespace ww {

// "Zielkurs eingeben": the target price of a watchlist security. "OK"
// stores it (a negative entry as positive); the window button stores nothing.
class TForm_WLKurseingabe final : public DepotWertEingabe {
    Q_OBJECT
public:
    TForm_WLKurseingabe(Database& db, QWidget* parent);
public Q_SLOTS:
    void BitBtnWLKurseingabeClick();
};

} // namespace ww
