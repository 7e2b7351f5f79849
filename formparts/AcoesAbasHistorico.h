#pragma once
// The toolbar of a register form with history tabs: on the register tabs it shows the
// register actions (as the user's level allows) and icon-only navigation; on a history tab
// it hides them and names the navigation buttons.
#include "shell/base/uFormBase.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

inline void AcoesDasAbasDeHistorico(TfFormBase& f, bool cadastro)
{
    struct Nav {
        QAction* a;
        const char* texto;
    };
    const Nav navs[] = {{f.ac_nav_anterior, "Anterior"}, {f.ac_nav_proximo, "Próximo"}, {f.ac_nav_primeiro, "Primeiro"},
                        {f.ac_nav_ultimo, "Último"}};
    for (const Nav& n : navs) {
        if (auto* b = qobject_cast<QToolButton*>(f.BarraFerramentas->widgetForAction(n.a)))
            b->setToolButtonStyle(cadastro ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        n.a->setText(QString::fromUtf8(n.texto));
    }
    f.ac_incluir->setVisible(cadastro && f.NivelIncluir);
    f.ac_alterar->setVisible(cadastro && f.NivelAlterar);
    f.ac_excluir->setVisible(cadastro && f.NivelExcluir);
    f.ac_visualizar->setVisible(cadastro && f.NivelConsultar);
    f.ac_imprimir->setVisible(cadastro && f.NivelImprimir);
    f.ac_cancelar->setVisible(cadastro);
    f.ac_salvar->setVisible(cadastro);
    f.ac_exportacao->setVisible(cadastro);
}
