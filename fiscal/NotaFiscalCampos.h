// The field helpers the invoice form's parts share (defined with the form's further
// functions): a field's text or amount when the dataset has a current row, a field set
// when the dataset has it, whether a dataset is being edited, and a Yes/No question.
#pragma once

#include <QString>
#include <QVariant>

#include "platform/Money.h"

class TClientDataSet;

namespace nf_opcoes {

QString texto(TClientDataSet& ds, const char* campo);
Money valor(TClientDataSet& ds, const char* campo);
void define(TClientDataSet& ds, const char* campo, const QVariant& v);
bool editando(const TClientDataSet& ds);
bool sim(const QString& pergunta);

}  // namespace nf_opcoes
