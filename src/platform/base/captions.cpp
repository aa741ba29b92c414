/*
 * Strips access-key markers from captions, keeping escaped ampersands.
 */
#include "captions.h"

QString captionAsDrawn(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A final lone '&' is kept.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        out.append(caption.at(i));
    }
    return out;
}
