#include "main/app/folderpath.h"

namespace sketra {

QString folderPath(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

} // namespace sketra
