#pragma once

#include "pages/Seite.h"

#include <QWidget>

namespace ww {

class BrokerPanel;
class FarbenPanel;
class Session;
class WertpapierePanel;

// The "Einstellungen" page: securities on the left, brokers and colours on the right.
class EinstellungenPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    EinstellungenPage(Session& session, QWidget* parent);

    WertpapierePanel* wertpapiere() const { return m_wertpapiere; }
    BrokerPanel* broker() const { return m_broker; }
    FarbenPanel* farben() const { return m_farben; }

    // Entering the page: both grids refilled, the standard broker read.
    void enter();
    void lesen() override { enter(); }

private:
    WertpapierePanel* m_wertpapiere;
    BrokerPanel* m_broker;
    FarbenPanel* m_farben;
};

} // namespace ww
