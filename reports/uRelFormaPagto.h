// Payment forms (landscape): the list, or one form as a record (cdsRelFormaPagto).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelFormaPagto : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelFormaPagto(QObject* owner = nullptr);
};
