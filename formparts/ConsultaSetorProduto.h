// The choice of a sector and sub-sector by the report-parameter forms: the tree lookup when
// the general setting CONSULTA_SETOR_ARVORE is 'S' (every sector read), otherwise the grid
// lookup; the dialog's public fields as they stood when it closed.
#pragma once

#include <QString>

class QWidget;

struct TEscolhaSetorSubSetor {
    bool Confirmou = false;
    bool Arvore = false;  // the tree lookup was the one shown
    int ID_Setor = 0;
    QString NomeSetor;
    int ID_SubSetor = 0;
    QString NomeSubSetor;
};

// `arvore` opens the tree lookup whatever the setting says.
TEscolhaSetorSubSetor EscolheSetorSubSetor(QWidget* owner, bool arvore = false);
