// SPDX-License-Identifier: MIT
// The program's folder as Qt spells it.
QString hole()
{
    return QCoreApplication::applicationDirPath() + "/imageDB.dat";
}
