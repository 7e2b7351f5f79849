// How a field's value is shown in grids and edits: its display format applied in pt-BR.
#pragma once

#include <QString>
#include <QVariant>

struct TFieldDef;

QString FormatFieldDisplay(const TFieldDef& def, const QVariant& value);
