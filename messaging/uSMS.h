// One way for the forms to talk to the SMS providers without knowing which provider an account
// belongs to. TSMS runs an account operation (balance, password change, send) through the
// adapter class registered for the account's provider ("TSMSEmpresa" + the provider's name
// without blanks, any case); TSmsNormal sends or schedules one message by calling the
// providers' services directly. Transport and SOAP errors reach the caller.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Money.h"

class TSmsEmpresa {
public:
    QString CodigoEmpresa, NomeEmpresa, Usuario, Senha, SenhaNova, Celular, Mensagem, SeuNumero;
    void Assign(const TSmsEmpresa& s) { *this = s; }
};

// What an adapter operation returns: the balance, the provider's yes or no, or its text.
struct TResultadoSms {
    Money valor;
    bool sim = false;
    QString texto;
};

// An adapter of one provider: the operations it publishes, by name.
class TSMSEmpresaAdaptador {
public:
    using Operacao = std::function<TResultadoSms(const TSmsEmpresa&)>;
    virtual ~TSMSEmpresaAdaptador() = default;
    virtual QHash<QString, Operacao> Publicadas() const = 0;
};

// The registry of adapter classes, filled at start with the two providers' adapters.
namespace sms_registro {
using Fabrica = std::function<std::unique_ptr<TSMSEmpresaAdaptador>()>;
void RegistraAdaptador(const QString& nomeClasse, Fabrica fabrica);
// The adapter registered under the name, whatever its case; null when there is none.
std::unique_ptr<TSMSEmpresaAdaptador> CriaAdaptador(const QString& nomeClasse);
}  // namespace sms_registro

// `Celular` with every "(", ")", "-" and blank removed (other characters stay).
QString LimpaCelular(const QString& celular);

class TSMS : public QObject {
public:
    explicit TSMS(QObject* owner = nullptr) : QObject(owner) {}
    TSmsEmpresa Empresa;
    void Assign(const TSMS& s) { Empresa.Assign(s.Empresa); }

    Money VerCredito();
    bool AlterarSenha();
    QString EnviarSms();

private:
    TResultadoSms Executa(const QString& operacao, const QString& erroSemOperacao);
};

enum class TEmpresasPadrao { empTww, empSmSDigtal, empNenhum };

class TSmsNormal {
public:
    TEmpresasPadrao Empresa = TEmpresasPadrao::empNenhum;
    QString CodigoEmpresa, NomeEmpresa, Usuario, Senha, SenhaNova, Celular, Mensagem, SeuNumero;
    QString DataAgenda, HoraAgenda, DataExpira, HoraExpira, Lote;
    void Assign(const TSmsNormal&) {}

    // Now: "SMS DIGITAL" gets today ("dd/mm/yyyy") and now ("dd/mm/yyyy hh:mm:ss") as its
    // date, time and expiry.
    QString EnviarSms();
    // At DataAgenda + HoraAgenda. A scheduled "SMS DIGITAL" message expires one day later at
    // the same time (DataExpira/HoraExpira when they were set).
    QString AgendarEnvioSms();

    // For the tests: the moment taken as now (invalid: the clock).
    static void SetAgoraParaTestes(const QDateTime& agora);

private:
    void EscolheEmpresa();
};
