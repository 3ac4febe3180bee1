/*
 * Lays out the settings page from three panels that do the reading and writing themselves. Each
 * panel reports changes it already shows, and the page then only marks itself as read.
 */
#include "pages/EinstellungenPage.h"

#include "pages/BrokerPanel.h"
#include "pages/FarbenPanel.h"
#include "pages/WertpapierePanel.h"
#include "widgets/Grid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ww {

EinstellungenPage::EinstellungenPage(Session& session, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    m_wertpapiere = new WertpapierePanel(session, this);
    // The stretch factors 3 and 2 give the securities three fifths of the spare width.
    layout->addWidget(m_wertpapiere, 3);
    auto* right = new QVBoxLayout;
    m_broker = new BrokerPanel(session, this);
    m_farben = new FarbenPanel(session, this);
    // A panel's own change shows in place; a refill would lose the row being edited.
    const auto gezeigt = [this] { gelesen(); };
    connect(m_wertpapiere, &WertpapierePanel::eigeneAenderungGezeigt, this, gezeigt);
    connect(m_broker, &BrokerPanel::eigeneAenderungGezeigt, this, gezeigt);
    connect(m_farben, &FarbenPanel::eigeneAenderungGezeigt, this, gezeigt);
    right->addWidget(m_broker);
    right->addSpacing(12);
    right->addWidget(m_farben);
    right->addStretch();
    layout->addLayout(right, 2);
}

// Refills the two grids only; the colour panel has its own load methods, which are not called
// here.
void EinstellungenPage::enter() {
    gelesen();
    m_wertpapiere->fill();
    m_broker->fill();
    m_wertpapiere->grid()->setFocus();
}

} // namespace ww
