/*
 * Builds the Turkish text a window shows when its loaded layout lacks controls or did not load
 * whole.
 */
#include "windowcontrols.h"

using namespace Qt::StringLiterals;

namespace windowcontrols {

// Each section is added only when its list is non-empty; with both empty the text is the lead and
// the closing advice.
QString failure(const QString &lead, const QStringList &missing, const QStringList &loaderProblems)
{
    QString text = lead;
    if (!missing.isEmpty())
        text += u"\n\nDüzende bulunmayan ya da türü farklı denetimler: "_s + missing.join(u", "_s);
    if (!loaderProblems.isEmpty())
        text += u"\n\nDüzen okunurken:\n"_s + loaderProblems.join(u'\n');
    return text + u"\n\nProgramı yeniden kurun."_s;
}

QString windowLead(const QString &title)
{
    return u"“"_s + title + u"” penceresinin düzeni eksik; pencere açılamıyor."_s;
}

} // namespace windowcontrols
