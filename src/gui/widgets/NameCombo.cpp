#include "widgets/NameCombo.h"

#include <algorithm>
#include <QComboBox>
#include <QFontMetrics>
#include <vector>

namespace ww {

void fillNameCombo(QComboBox* combo, const QStringList& names, int minimumWidth) {
    // The box no longer asks every entry for its width; its frame and arrow
    // are all its own hint holds, the names' width is added below.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(0);
    combo->clear();
    combo->addItems(names);

    // The widest name is among the longest ones: measure only those.
    std::vector<qsizetype> order(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        order[size_t(i)] = i;
    const size_t keep = std::min<size_t>(kNameComboSample, order.size());
    std::partial_sort(order.begin(), order.begin() + qsizetype(keep), order.end(),
                      [&](qsizetype a, qsizetype b) { return names[a].size() > names[b].size(); });
    const QFontMetrics metrics = combo->fontMetrics();
    int text = 0;
    for (size_t i = 0; i < keep; ++i)
        text = std::max(text, metrics.boundingRect(names[order[i]]).width());
    combo->setMinimumWidth(std::max(minimumWidth, combo->sizeHint().width() + text));
}

} // namespace ww
