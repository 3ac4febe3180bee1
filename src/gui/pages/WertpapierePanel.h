#pragma once

#include <QWidget>

class QComboBox;
class QMenu;
class QPushButton;

namespace ww {

class Grid;
class WertpapierModel;
class Session;
struct Wertpapier;

// The securities half of the settings page: grid, "Löschen", "Neu", search.
class WertpapierePanel final : public QWidget {
    Q_OBJECT
public:
    WertpapierePanel(Session& session, QWidget* parent);

    Grid* grid() const { return StringGridWP; }
    // Refills the grid from the database; selects the last row named selectName.
    void fill(const QString& selectName = {});

public Q_SLOTS:
    void BitBtnWPneuClick();
    void BitBtnWPloeschenClick();
    void BitBtnWPsuchenClick();
    void StringGridWPEditingDone(int row, int col);
    void StringGridWPCheckboxToggled(int row, int col, bool checked);
    void StringGridWPHeaderClick(int col);
    void MenuItemWPkopierenClick();
    void MenuItemWPeinfuegenClick();

Q_SIGNALS:
    // The panel changed the book and shows the result already: the page
    // need not read again for it.
    void eigeneAenderungGezeigt();

private:
    void refreshSearchList();
    void refreshSearchList(const QList<Wertpapier>& liste);

    Session& m_session;
    WertpapierModel* m_model;
    Grid* StringGridWP;
    QPushButton* BitBtnWPloeschen;
    QPushButton* BitBtnWPneu;
    QComboBox* DBLookupComboBoxWPsuchen;
    QPushButton* BitBtnWPsuchen;
    QMenu* PopupMenuWP;
};

} // namespace ww
