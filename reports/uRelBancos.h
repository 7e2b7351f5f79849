// Banks (landscape): the list, or one bank as a record (cdsRelBanco).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelBancos : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelBancos(QObject* owner = nullptr);
};
