// ICMS rates: the list, or one rate as a record (cdsRelICMS).
#pragma once

#include "formparts/uRelCadastro.h"

class TfRelICMS : public TfRelCadastro {
    Q_OBJECT
public:
    explicit TfRelICMS(QObject* owner = nullptr);
};
