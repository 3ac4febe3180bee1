#pragma once

#include "dialogs/SparDialog.h"

namespace ww {

// "Sparplan aktivieren": a paused plan becomes active with a new amount,
// interval, day and next date (today proposed).
class TForm_SparResume final : public SparDialog {
    Q_OBJECT
public:
    TForm_SparResume(Session& session, const Sparplan& plan, QWidget* parent);

public Q_SLOTS:
    void BitBtnSparResumeSpeichernClick() { speichern(); }
    void BitBtnSparResumeAbbrechenClick() { reject(); }

protected:
    void speichern() override;

private:
    qint64 m_id;
};

} // namespace ww
