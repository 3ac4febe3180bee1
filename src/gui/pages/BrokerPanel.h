#pragma once

#include <QWidget>

class QMenu;
class QPushButton;

namespace ww {

class BrokerModel;
class Grid;
class Session;

// The broker half of the settings page: grid with the "Standard" tick,
// "Löschen" and "Neu".
class BrokerPanel final : public QWidget {
    Q_OBJECT
public:
    BrokerPanel(Session& session, QWidget* parent);

    Grid* grid() const { return StringGridBroker; }
    // Refills the grid and reads the standard broker.
    void fill();
    // Brought to the front to add a broker: "Neu" has the focus.
    void zumAnlegen();

public Q_SLOTS:
    void BitBtnBrokerNeuClick();
    void BitBtnBrokerLoeschenClick();
    void StringGridBrokerCheckboxToggled(int row, int col, bool checked);

Q_SIGNALS:
    // The panel changed the book and shows the result already: the page
    // need not read again for it.
    void eigeneAenderungGezeigt();

private:
    Session& m_session;
    BrokerModel* m_model;
    Grid* StringGridBroker;
    QPushButton* BitBtnBrokerLoeschen;
    QPushButton* BitBtnBrokerNeu;
    QMenu* PopupMenuBroker;
};

} // namespace ww
