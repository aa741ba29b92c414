#pragma once

#include <QString>

// A caption as drawn and read: "&x" shows x (the access key's marker goes), "&&" shows one "&".
QString captionAsDrawn(const QString &caption);
