#include "shell/FormsSeguranca.h"
#include "shell/FormFactory.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBase.h"
#include "shell/uCadAcessos.h"
#include "shell/uCadPerfil.h"
#include "shell/uCadUsuarios.h"
#include "shell/uUsuario.h"

#include <QDialog>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

class THostForm : public QDialog {
public:
    THostForm(TfFormBase* form, QWidget* owner) : QDialog(owner), form_(form)
    {
        form->setParent(this);
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(form);
        setWindowTitle(form->windowTitle());
        setObjectName(form->objectName());
        setProperty("Tag", form->property("Tag"));
        resize(1000, 640);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange && form_) {
            const QByteArray nome = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            if (nome == "NameMenuAction") form_->SetNameMenuAction(property("NameMenuAction").toString());
        }
        return QDialog::event(e);
    }

private:
    QPointer<TfFormBase> form_;
};

} // namespace

QDialog* HospedaFormBase(TfFormBase* form, QWidget* owner)
{
    return new THostForm(form, owner);
}

void InstalaDireitosUsuario()
{
    FormBaseHooks::Direitos() = [](const QString& acao) {
        const TPermissao p = TUsuario::GetInstance().GetPermissao(acao);
        TDireitosForm d;
        d.Incluir = p.Incluir;
        d.Excluir = p.Excluir;
        d.Alterar = p.Alterar;
        d.Consultar = p.Consultar;
        d.Imprimir = p.Imprimir;
        return d;
    };
    FormBaseHooks::Usuario() = [] {
        TUsuario& u = TUsuario::GetInstance();
        TUsuarioForm f;
        f.ID = u.ID();
        f.Nome = u.Nome();
        f.AutorizaPagamentos = u.AutorizarPagto();
        f.AuditaCaixa = u.Auditor_Caixa();
        return f;
    };
}

void RegistraFormsSeguranca()
{
    FormFactory::RegisterForm(QStringLiteral("TfCadUsuarios"), [](QWidget* o) { return HospedaFormBase(new TfCadUsuarios, o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadPerfil"), [](QWidget* o) { return HospedaFormBase(new TfCadPerfil, o); });
    FormFactory::RegisterForm(QStringLiteral("TfCadAcessos"), [](QWidget* o) { return HospedaFormBase(new TfCadAcessos, o); });
}
