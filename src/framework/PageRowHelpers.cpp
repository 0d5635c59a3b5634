#include "framework/PageRowHelpers.h"

#include <QStringList>

QString NodePaths::Path(std::initializer_list<QString> Nodes) { return QStringList(Nodes).join(QStringLiteral(" > ")); }
