// Payment types: the list, or one type as a record (the report data module's cdsTipoPagamento).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelTipoPagamento : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelTipoPagamento(QObject* owner = nullptr);
};
