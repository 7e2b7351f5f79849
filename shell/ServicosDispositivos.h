// The devices the local settings test: the thermal-printer routines (DR-700, MP-20),
// the Bematech library (MP-2500) and the outside fiscal integrator that asks the SAT
// for its status. The modules that drive them register their implementation here;
// until one is registered, the test says in a message that it is not available.
//
// The SAT status window of the program's own fiscal route is the form
// "TfProgresso_NFe_NFCe" of the form factory: the local settings create it, set its
// properties "bSAT" (true) and "NFe_Executar" (11, SAT status query) and show it modally.
#pragma once

#include <QString>
#include <functional>
#include <memory>

// The Bematech printer library, as the MP-2500 test calls it. Every call returns the
// library's code: 1 is success.
class IBematech {
public:
    virtual ~IBematech() = default;
    virtual int ConfiguraModeloImpressora(int modelo) = 0;
    virtual int IniciaPorta(const QString& porta) = 0;
    virtual int FormataTX(const QString& texto, int tipoLetra, int italico, int sublinhado, int expandido, int enfatizado) = 0;
    virtual int AcionaGuilhotina(int modo) = 0;  // 1: total cut
    virtual int FechaPorta() = 0;
};

// The outside fiscal-integrator component, as the SAT test drives it.
class IIntegradorFiscal {
public:
    virtual ~IIntegradorFiscal() = default;
    virtual void SetChaveEmpresa(const QString& chave) = 0;
    virtual void SetContingencia(bool ligada) = 0;
    virtual void SetPastaCache(const QString& pasta) = 0;
    virtual void SetLogDepuracao(bool ligado) = 0;
    virtual void SetLancarErros(bool ligado) = 0;
    virtual void SetResumoInterno(bool ligado) = 0;
    virtual void Iniciar() = 0;
    virtual void SetChaveSistema(const QString& chave) = 0;
    virtual void SetAmbiente(int a, int b, int c, int d) = 0;
    virtual void SetTipoNota(int tipo) = 0;
    virtual void SetNumeroVias(int vias) = 0;
    // Asks the SAT for its status; the component shows the answer itself.
    virtual void ConsultarSAT() = 0;
};

struct TServicosDispositivos {
    // The thermal-printer routines (TImpTermica): status, one line, one text file.
    std::function<bool(const QString& porta)> StatusImpressora;
    std::function<bool(const QString& porta, const QString& linha, bool guilhotina)> ImprimirLinha;
    std::function<void(const QString& porta, const QString& arquivo, bool guilhotina)> ImprimirArquivo;
    // A new connection to the Bematech library (null: not available).
    std::function<std::unique_ptr<IBematech>()> Bematech;
    // A new integrator component (null: not available).
    std::function<std::unique_ptr<IIntegradorFiscal>()> IntegradorFiscal;
};

// The registered implementations (empty members: not available yet).
TServicosDispositivos& ServicosDispositivos();
