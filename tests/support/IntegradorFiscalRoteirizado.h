// A scripted fiscal integrator: each call is recorded as a line ("Start",
// "SetEnvironment 1,1,1,6", "AddParams 900"), the answers come from a store keyed by the
// document identifier (the first parameter), the component's failures are raised as
// EIntegradorFiscal, and an authorisation or cancellation that succeeds leaves the XML and
// the PDF in the folders the component was given, named as the processing window expects.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "platform/IntegradorFiscal.h"

// One document's script. A document with no entry gets a default one: nothing is raised and both
// answers are empty maps, so no file is written either.
struct RoteiroIntegrador {
    QString falhaPreValidar;   // non-empty: PreValidar raises it
    QString falhaOperacao;     // non-empty: the operation raises it
    QVariantMap autorizar;     // answer of Autorizar and Verificar
    QVariantMap evento;        // answer of CancelarPorEvento and CartaDeCorrecao
};

// Parameters and folders belong to one instance, while the scripts and the call log live in
// Estado. A component created later therefore starts without folders but appends to the same log.
class IntegradorFiscalRoteirizado : public IIntegradorFiscal {
public:
    // Shared with the test, which keeps them after the window has freed the component.
    struct Estado {
        // Looked up afresh at each call, so a test may change a script between two calls of the
        // same component.
        QMap<QString, RoteiroIntegrador> roteiros;
        QStringList chamadas;
        int criados = 0;
    };
    // The count goes through e_ because the move leaves the parameter e empty.
    explicit IntegradorFiscalRoteirizado(std::shared_ptr<Estado> e) : e_(std::move(e)) { ++e_->criados; }

    // Registers the double as the program's component; returns the shared state.
    static std::shared_ptr<Estado> Registrar()
    {
        auto e = std::make_shared<Estado>();
        // The lambda holds its own reference to the state, which lives at least as long as the
        // factory stays registered.
        FabricaIntegradorFiscal() = [e] { return std::unique_ptr<IIntegradorFiscal>(new IntegradorFiscalRoteirizado(e)); };
        return e;
    }
    static void Remover() { FabricaIntegradorFiscal() = nullptr; }

    void NaoExibeBarraDeCargaDasDLLs(bool v) override { anota("NaoExibeBarraDeCargaDasDLLs", v); }
    void Contingencia(bool v) override { anota("Contingencia", v); }
    void Throwable(bool v) override { anota("Throwable", v); }
    void CacheFolder(const QString& p) override { anota("CacheFolder", p); }
    void DebugLog(bool v) override { anota("DebugLog", v); }
    void ResumoInterno(bool v) override { anota("ResumoInterno", v); }
    void IdKeyEmpresa(const QString& k) override { anota("IdKeyEmpresa", k); }
    void Start() override { e_->chamadas << QStringLiteral("Start"); }
    bool SetIdKeySistema(const QString& k) override
    {
        anota("SetIdKeySistema", k);
        return true;
    }
    void SetEnvironment(int a, int b, int c, int d) override
    {
        e_->chamadas << QStringLiteral("SetEnvironment %1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
    }
    void Valor_dhCont(const QString& v) override { anota("Valor_dhCont", v); }
    void Valor_xJust(const QString& v) override { anota("Valor_xJust", v); }
    void SetTipoNota(bool t) override { anota("SetTipoNota", t); }
    // The assignment inside the call keeps the folder for autorizacao() and logs it in one step.
    void EnderecoAutorizada(const QString& p) override { anota("EnderecoAutorizada", autorizada_ = p); }
    void EnderecoCancelada(const QString& p) override { anota("EnderecoCancelada", cancelada_ = p); }
    void EnderecoInutilizada(const QString& p) override { anota("EnderecoInutilizada", p); }
    void PrintToDefaultPrinter(bool v) override { anota("PrintToDefaultPrinter", v); }
    // Converted to text first: a bare int would pick the bool overload of anota, and 2 copies
    // would be logged as "1".
    void SetNumeroCopias(int n) override { anota("SetNumeroCopias", QString::number(n)); }
    QVariant ConsultarSAT() override
    {
        e_->chamadas << QStringLiteral("ConsultarSAT");
        return QStringLiteral("SAT em operação");
    }
    // Must come before the next document's parameters; otherwise the old identifier stays first
    // and roteiro() keeps answering for the previous document.
    void ClearParams() override
    {
        e_->chamadas << QStringLiteral("ClearParams");
        params_.clear();
    }
    void AddParams(const QString& v) override
    {
        anota("AddParams", v);
        params_ << v;
    }
    void PreValidar() override
    {
        // Logged before the script is consulted, so a call that raises still shows in the log.
        e_->chamadas << QStringLiteral("PreValidar");
        const QString f = roteiro().falhaPreValidar;
        if (!f.isEmpty()) throw EIntegradorFiscal(f);
    }
    std::unique_ptr<IRetornoAutorizar> Autorizar() override { return autorizacao("Autorizar"); }
    std::unique_ptr<IRetornoAutorizar> Verificar() override { return autorizacao("Verificar"); }
    void Visualizar() override
    {
        e_->chamadas << QStringLiteral("Visualizar");
        falha();
    }
    std::unique_ptr<IRetornoEvento> CancelarPorEvento(const QString& justificativa) override
    {
        anota("CancelarPorEvento", justificativa);
        // Raises before anything is written: a scripted failure leaves no event file.
        falha();
        const QVariantMap r = roteiro().evento;
        const QString st = r.value(QStringLiteral("cStat")).toString();
        const QString chave = r.value(QStringLiteral("_chave")).toString();
        // Status "135" with _chave "K1" and folder "/t/c" writes
        // "/t/c/K1_110111-procEventoNFe.xml". With another status, no key or no folder, the answer
        // is returned without a file.
        if ((st == QLatin1String("101") || st == QLatin1String("135")) && !chave.isEmpty() && !cancelada_.isEmpty())
            grava(cancelada_ + QLatin1Char('/') + chave + QStringLiteral("_110111-procEventoNFe.xml"));
        return std::make_unique<IRetornoEvento>(r);
    }
    std::unique_ptr<IRetornoCCe> CartaDeCorrecao() override
    {
        e_->chamadas << QStringLiteral("CartaDeCorrecao");
        falha();
        // Shares its answer with CancelarPorEvento, but writes no file whatever the status.
        return std::make_unique<IRetornoCCe>(roteiro().evento);
    }

private:
    // The space is written even when the value is empty, so an empty justification is logged as
    // "Valor_xJust " with the trailing space.
    void anota(const char* nome, const QString& v) { e_->chamadas << QString::fromLatin1(nome) + QLatin1Char(' ') + v; }
    // The explicit QString matters: a plain "1" or "0" would convert to bool and make this
    // overload call itself without end.
    void anota(const char* nome, bool v) { anota(nome, QString::fromLatin1(v ? "1" : "0")); }
    // Without parameters the key is an empty string; value() then falls back to a default script
    // like any unknown identifier.
    RoteiroIntegrador roteiro() const { return e_->roteiros.value(params_.value(0)); }
    void falha() const
    {
        const QString f = roteiro().falhaOperacao;
        if (!f.isEmpty()) throw EIntegradorFiscal(f);
    }
    static void grava(const QString& arquivo)
    {
        // QFile does not create missing folders, so the path is made first.
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly)) f.write("<documento/>");
    }
    // The order is log, scripted failure, files, answer. Verificar takes the same path, so it
    // writes the files too.
    std::unique_ptr<IRetornoAutorizar> autorizacao(const char* nome)
    {
        e_->chamadas << QString::fromLatin1(nome);
        falha();
        const QVariantMap r = roteiro().autorizar;
        if (!autorizada_.isEmpty()) {
            // The SAT code is tested first; when it matches, cStat is not looked at.
            if (r.value(QStringLiteral("CodigoRetornoSAT")).toString() == QLatin1String("06000")) {
                // The CF-e goes to the NF-e folder of the same root, without the key's letters.
                const QString raiz = QFileInfo(autorizada_ + QStringLiteral("/../..")).absoluteFilePath();
                // With the folder "/t/CFe/Autorizada" and the key "CFe3519", the root is "/t" and
                // the files are "/t/NFe/Autorizada/3519-procSAT.xml" and ".pdf".
                const QString k3 = r.value(QStringLiteral("ChaveCFe")).toString().mid(3);
                for (const char* ext : {"xml", "pdf"})
                    grava(QDir::cleanPath(raiz + QStringLiteral("/NFe/Autorizada/") + k3 + QStringLiteral("-procSAT.") + QLatin1String(ext)));
            } else if (r.value(QStringLiteral("cStat")).toInt() == 100) {
                const QString k = r.value(QStringLiteral("ChaveNFe")).toString();
                for (const char* ext : {"xml", "pdf"})
                    grava(autorizada_ + QLatin1Char('/') + k + QStringLiteral("-procNFe.") + QLatin1String(ext));
            }
        }
        // A rejection comes back as an ordinary answer without files; only falhaOperacao raises.
        return std::make_unique<IRetornoAutorizar>(r);
    }

    std::shared_ptr<Estado> e_;
    QStringList params_;
    // Empty until the component is given its folders, which switches off the writing of files.
    QString autorizada_, cancelada_;
};
