#include "fiscal/IntegradorFiscalProprio.h"
#include "fiscal/DanfeNFCe.h"
#include "fiscal/StatusNFe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeESCPOS.h"
#include "platform/NomeArquivo.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/IntegradorFiscal.h"
#include "platform/Process.h"
#include "platform/ZUZuPosPrinter.h"
#include "platform/report/ReportReciboPos.h"
#include "sat/componente/ZUZuSAT.h"
#include "platform/PrivateFile.h"

namespace IntegradorFiscalProprio {

TDocumento& DocumentoCupom()
{
    static TDocumento d;
    return d;
}

TDocumento& DocumentoNota()
{
    static TDocumento d;
    return d;
}

std::function<void(REVAzAZa&)>& AjusteComponente()
{
    static std::function<void(REVAzAZa&)> f;
    return f;
}

namespace {

const QString kErroSchema = QStringLiteral("Erro no Schema XML [XSD]");

QString textoExcecao(const std::exception& e)
{
    if (auto* k = dynamic_cast<const EKorva*>(&e)) return k->message();
    return QString::fromLocal8Bit(e.what());
}

// The fiscal-pack window as the integrator's engine: never shown; its filling routines and
// its NF-e component do the work. The certificate is the company's file of the NF-e
// settings, not one the operator picks; what fails in it is kept for the answer.
class TJanelaMotor : public TfProgresso_NFe_NFCe {
public:
    using TfProgresso_NFe_NFCe::ConfigurarSAT;
    using TfProgresso_NFe_NFCe::MontarCFe;
    using TfProgresso_NFe_NFCe::RespostaEventos;
    QString falhaCertificado;

protected:
    QString SelecionarCertificado() override
    {
        falhaCertificado.clear();
        const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        const QString arquivo = cfg->Certificado_Digital_Caminho.trimmed();
        // A serial of no certificate: the configuration goes on, nothing is signed.
        const QString nenhum = QStringLiteral("0");
        if (arquivo.isEmpty()) {
            falhaCertificado = QStringLiteral("Certificado digital não informado: informe o arquivo do certificado A1 (.pfx) e a "
                                              "sua senha no cadastro da empresa, aba \"Configurações NF-e ZUZU\".");
            return nenhum;
        }
        if (!QFileInfo::exists(arquivo)) {
            falhaCertificado = QStringLiteral("Arquivo do certificado digital não encontrado: ") + arquivo;
            return nenhum;
        }
        TCertificadosConf& cert = ZUZuNFe().Configuracoes().Certificados();
        cert.SetNumeroSerie(QString());
        cert.SetArquivoPFX(arquivo);
        cert.SetSenha(cfg->Certificado_Digital_Senha.toUtf8());
        QString serie;
        try {
            serie = ZUZuNFe().SSL().CertNumeroSerie();
        } catch (const std::exception&) {
            serie.clear();
        }
        if (serie.isEmpty()) {
            falhaCertificado = QStringLiteral("Não foi possível abrir o certificado digital: a senha não confere ou o arquivo "
                                              "não é um certificado A1 válido (") +
                               arquivo + QStringLiteral(").");
            return nenhum;
        }
        const QDateTime vencimento = ZUZuNFe().SSL().CertDataVenc().toQDateTime();
        if (vencimento.isValid() && Clock::Now() > vencimento) {
            falhaCertificado = QStringLiteral("O certificado digital venceu em ") +
                               vencimento.date().toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral(": instale um certificado válido no cadastro da empresa.");
            return nenhum;
        }
        return serie;
    }
};

class TIntegradorProprio : public IIntegradorFiscal {
public:
    // ---- set-up
    void NaoExibeBarraDeCargaDasDLLs(bool) override {}
    void Contingencia(bool) override {}
    void Throwable(bool) override {}
    void CacheFolder(const QString&) override {}
    void DebugLog(bool) override {}
    void ResumoInterno(bool) override {}
    void IdKeyEmpresa(const QString& chave) override { idKeyEmpresa_ = chave; }
    void Start() override {}
    bool SetIdKeySistema(const QString& id) override
    {
        idKeySistema_ = id;
        return true;
    }
    void SetEnvironment(int ambiente, int impressao, int finalidade, int tipoEmissao) override
    {
        ambiente_ = ambiente;
        impressao_ = impressao;
        finalidade_ = finalidade;
        tipoEmissao_ = tipoEmissao;
    }
    void Valor_dhCont(const QString&) override {}
    void Valor_xJust(const QString&) override {}
    void SetTipoNota(bool saida) override { saida_ = saida; }
    void SetDocumento(bool nfce, int modulo, bool nota, bool sat) override
    {
        nfce_ = nfce;
        modulo_ = modulo;
        cartaDeNota_ = nota;
        sat_ = sat;
    }
    void EnderecoAutorizada(const QString& p) override { pastaAutorizada_ = p; }
    void EnderecoCancelada(const QString& p) override { pastaCancelada_ = p; }
    void EnderecoInutilizada(const QString&) override {}
    void PrintToDefaultPrinter(bool) override {}
    void SetNumeroCopias(int) override {}

    // ---- operations
    QString Impedimento(bool sat) override
    {
        if (sat) return QString();
        // The certificate of the NF-e settings, as a document's signing would open it.
        TJanelaMotor j;
        j.ConfigurarNFe();
        return j.falhaCertificado;
    }
    QVariant ConsultarSAT() override { return QVariant(); }
    void ClearParams() override
    {
        params_.clear();
        motor_.reset();
        guardada_.clear();
        verificacao_ = false;
    }
    void AddParams(const QString& v) override { params_ << v; }

    void PreValidar() override
    {
        if (sat_) return;
        montar();
    }

    std::unique_ptr<IRetornoAutorizar> Autorizar() override
    {
        auto r = std::make_unique<IRetornoAutorizar>();
        if (sat_) {
            autorizarSAT(*r);
            return r;
        }
        try {
            if (!motor_) montar();
            if (!pronta(*r) || !assinar(*r)) return r;
            TNotasFiscais& notas = motor_->ZUZuNFe().NotasFiscais();
            // Issued in a contingency that needs no network: stored with its DANFE, sent later.
            if (guardada_.isEmpty() && TfProgresso_NFe_NFCe_Vinco::EmissaoSemRede(tipoEmissao_)) {
                emitirEmContingencia(*r, notas.Items(0));
                return r;
            }
            // The document keeps its key before it leaves: a lost answer is then found by it.
            if (!motor_->ChaveGravadaAntesDoEnvio(notas.Items(0).NFe.infNFe.ID)) {
                recusa(*r, QStringLiteral("A chave de acesso não pôde ser gravada no documento: nada foi enviado."));
                return r;
            }
            // And the signed note as it leaves: a verification records the answer on this one.
            guardarEnviada(notas.Items(0));
            const QString lote = QString(motor_->sNumNF).remove(QRegularExpression(QStringLiteral("[^0-9]")));
            try {
                motor_->ZUZuNFe().Enviar(lote.isEmpty() ? QStringLiteral("1") : lote, false, true, false);
            } catch (const std::exception& e) {
                motor_->EnvioNaoRecebido();
                // A refusal the component raises still leaves the authority's answer.
                if (!lerAutorizacao(*r)) return semComunicacao(std::move(r), textoExcecao(e));
                return r;
            }
            // The proof of an authorised or a denied document is filed; the consumer gets the
            // DANFE of an authorised NFC-e from the receipt printer.
            if (lerAutorizacao(*r)) {
                const int cStat = r->Propriedade(QStringLiteral("cStat")).toInt();
                if (REVAzAZa::CstatConfirmada(cStat)) {
                    const QString falha = gravarAutorizada(notas.Items(0), nfce_ && REVAzAZa::CstatAutorizada(cStat));
                    if (!falha.isEmpty()) r->Definir(QStringLiteral("ErroImpressao"), falha);
                }
            }
        } catch (const std::exception& e) {
            recusa(*r, textoExcecao(e));
        }
        return r;
    }

    std::unique_ptr<IRetornoAutorizar> Verificar() override
    {
        auto r = std::make_unique<IRetornoAutorizar>();
        if (sat_) return semSAT(std::move(r));
        try {
            // A document is verified by the key it was sent with: one sent in a contingency is
            // made again with that key's emission type, and asked of that emission's authoriser.
            // The note kept as it was sent is the one the answer is recorded on.
            const TDocumento& doc = documento();
            const QString enviada = doc.Chave ? doc.Chave(id()).trimmed() : QString();
            const int tipoDaChave = enviada.size() == 44 ? enviada.mid(34, 1).toInt() : 0;
            if (tipoDaChave >= 1 && tipoDaChave <= 9) tipoEmissao_ = tipoDaChave;
            verificacao_ = true;
            motor_.reset();
            montar();
            if (!pronta(*r) || !assinar(*r)) return r;
            NotaFiscal& nota = motor_->ZUZuNFe().NotasFiscais().Items(0);
            const QString chave = nota.NumID();
            // The query of the document loaded: its answer also attaches the protocol to it.
            try {
                motor_->ZUZuNFe().Consultar();
            } catch (const std::exception& e) {
                const TNFeConsulta& c = motor_->ZUZuNFe().WebServices().Consulta();
                if (c.cStat() == 0) return semComunicacao(std::move(r), textoExcecao(e));
            }
            const TNFeConsulta& c = motor_->ZUZuNFe().WebServices().Consulta();
            r->Definir(QStringLiteral("ChaveNFe"), chave);
            r->Definir(QStringLiteral("cStat"), c.cStat());
            r->Definir(QStringLiteral("xMotivo"), c.XMotivo());
            r->Definir(QStringLiteral("Protocolo"), c.Protocolo());
            if (REVAzAZa::CstatConfirmada(c.cStat()) && nota.NFe.procNFe.nProt != c.Protocolo()) {
                nota.NFe.procNFe.cStat = c.cStat();
                nota.NFe.procNFe.chNFe = chave;
                nota.NFe.procNFe.nProt = c.Protocolo();
                nota.NFe.procNFe.xMotivo = c.XMotivo();
                nota.NFe.procNFe.tpAmb = ambiente_ == 1 ? taProducao : taHomologacao;
                nota.NFe.procNFe.dhRecbto = TDateTime(Clock::Now());
                nota.GerarXML();
            }
            if (REVAzAZa::CstatConfirmada(c.cStat())) gravarAutorizada(nota);
        } catch (const std::exception& e) {
            recusa(*r, textoExcecao(e));
        }
        return r;
    }

    void Visualizar() override
    {
        if (sat_) throw EIntegradorFiscal(mensagemSemSAT());
        if (!motor_) montar();
        // The DANFE of the document as it would go, not signed and not sent, in the kind's
        // preview folder (beside the authorised one), opened for the operator.
        NotaFiscal& nota = motor_->ZUZuNFe().NotasFiscais().Items(0);
        REVAzAZaDANFEClass* d = motor_->ZUZuNFe().DANFE();
        if (!d) throw EIntegradorFiscal(QStringLiteral("O DANFE não está disponível."));
        const QString pasta = QDir(QFileInfo(pastaAutorizada_).absolutePath()).filePath(QStringLiteral("Previa"));
        QDir().mkpath(pasta);
        d->SetPathPDF(pasta);
        d->MostrarPreview = false;
        const QString pdf = pdfDoDanfe(*d, nota);
        if (nfce_)
            danfeNFCe(nota, pdf, false);
        else
            nota.ImprimirPDF();
        if (!QFile::exists(pdf)) throw EIntegradorFiscal(QStringLiteral("Não foi possível gerar o DANFE: ") + pdf);
        ShellOpen(pdf);
    }

    std::unique_ptr<IRetornoEvento> CancelarPorEvento(const QString& justificativa) override
    {
        auto r = std::make_unique<IRetornoEvento>();
        evento(*r, true, justificativa);
        return r;
    }

    std::unique_ptr<IRetornoCCe> CartaDeCorrecao() override
    {
        auto r = std::make_unique<IRetornoCCe>();
        evento(*r, false, QString());
        return r;
    }

private:
    const TDocumento& documento() const
    {
        return modulo_ == 1 || (modulo_ == 2 && cartaDeNota_) ? DocumentoNota() : DocumentoCupom();
    }
    QString id() const { return params_.value(0).trimmed(); }

    static QString mensagemSemSAT()
    {
        return QStringLiteral("Nenhum equipamento SAT foi encontrado neste computador: informe a biblioteca do equipamento "
                              "(CAMINHO_DLL da seção [SAT] do ConfigCaminhos.ini, nas configurações locais) e ligue o equipamento.");
    }

    // The receipt's CF-e SAT through the SAT component and the device's library.
    void autorizarSAT(TRetornoIntegrador& r)
    {
        try {
            motor_ = std::make_unique<TJanelaMotor>();
            TJanelaMotor& j = *motor_;
            j.bSAT = true;
            j.Modulo_Emissao_Sistema = TfProgresso_NFe_NFCe::mVendaCupom;
            j.ConfigurarSAT();
            TZUZuSAT& sat = j.ZUZuSAT();
            const QString biblioteca = sat.NomeDLL().trimmed();
            if (biblioteca.isEmpty() || !QFileInfo::exists(biblioteca)) {
                recusa(r, mensagemSemSAT());
                return;
            }
            try {
                sat.Inicializar();
            } catch (const std::exception& e) {
                recusa(r, QStringLiteral("Não foi possível comunicar com o equipamento SAT (") + biblioteca + QStringLiteral("): ") +
                              textoExcecao(e));
                return;
            }
            const TDocumento& doc = documento();
            if (!doc.Preencher) throw EIntegradorFiscal(QStringLiteral("Documento fiscal sem origem registrada no integrador."));
            doc.Preencher(j, id(), false);
            if (!j.PreencherDestinatario()) throw EIntegradorFiscal(QStringLiteral("Não foi possível ler o destinatário do documento."));
            if (!j.SelecionarItens()) throw EIntegradorFiscal(QStringLiteral("O documento não tem itens."));
            pagamentosDoCFe(j);
            j.MontarCFe();
            sat.EnviarDadosVenda();
            const TZUZuSATResposta& resp = sat.Resposta();
            r.Definir(QStringLiteral("CodigoRetornoSAT"), QStringLiteral("%1").arg(resp.codigoDeRetorno(), 5, 10, QLatin1Char('0')));
            r.Definir(QStringLiteral("cStat"), resp.codigoSEFAZ());
            r.Definir(QStringLiteral("Mensagem"), resp.mensagemSEFAZ());
            r.Definir(QStringLiteral("xMotivo"), resp.codigoDeRetorno() == 6000 ? resp.mensagemRetorno()
                                                                                 : QStringLiteral("Equipamento SAT: ") + resp.mensagemRetorno());
            if (resp.codigoDeRetorno() != 6000) return;
            // The key as the window takes it: "CFe" and the 44 digits.
            QString chave = sat.CFe().infCFe.ID.trimmed();
            if (!chave.isEmpty() && chave.at(0).isDigit()) chave.prepend(QStringLiteral("CFe"));
            r.Definir(QStringLiteral("ChaveCFe"), chave);
            // The sale as the device signed it, where the window looks for it.
            const QString raiz = QFileInfo(QFileInfo(pastaAutorizada_).absolutePath()).absolutePath();
            const QString pasta = TfProgresso_NFe_NFCe::CaminhoFiscal(raiz, QStringLiteral("NFe/Autorizada"));
            QDir().mkpath(pasta);
            // The key came from the device: only its letters and digits make the file's name.
            sat.CFe().SaveToFile(QDir(pasta).filePath(ParteNomeArquivo(chave.mid(3)) + QStringLiteral("-procSAT.xml")));
        } catch (const std::exception& e) {
            recusa(r, textoExcecao(e));
        }
    }

    // The sale's payment lines as the CF-e takes them (cdsCobranca: the means' position, the value).
    static void pagamentosDoCFe(TJanelaMotor& j)
    {
        // The means of the CF-e in their order; the NFC-e payment code of each.
        static const int codigos[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 99};
        TClientDataSet& pag = j.cdsPagamentos;
        TClientDataSet& cob = j.cdsCobranca;
        cob.First();
        while (cob.RecordCount() > 0) cob.Delete();
        for (pag.First(); !pag.Eof(); pag.Next()) {
            const int tPag = pag.FieldByName(QStringLiteral("tPag")).AsInteger();
            int meio = int(std::size(codigos)) - 1;
            for (int i = 0; i < int(std::size(codigos)); ++i)
                if (codigos[i] == tPag) meio = i;
            cob.Append();
            cob.FieldByName(QStringLiteral("id")).SetAsInteger(meio);
            cob.FieldByName(QStringLiteral("Valor")).SetAsMoney(pag.FieldByName(QStringLiteral("vPag")).AsMoney());
            cob.Post();
        }
    }
    template <typename R>
    std::unique_ptr<R> semSAT(std::unique_ptr<R> r)
    {
        recusa(*r, mensagemSemSAT());
        return r;
    }

    // A refusal of the integrator itself: the reason in the answer, nothing sent.
    static void recusa(TRetornoIntegrador& r, const QString& motivo)
    {
        r.Definir(QStringLiteral("cStat"), 0);
        r.Definir(QStringLiteral("xMotivo"), motivo);
        r.Definir(QStringLiteral("Erro"), motivo);
    }
    template <typename R>
    std::unique_ptr<R> semComunicacao(std::unique_ptr<R> r, const QString& detalhe)
    {
        const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        recusa(*r, QStringLiteral("Não foi possível comunicar com o web service da SEFAZ-") + cfg->WebService_UF.trimmed() +
                       QStringLiteral(" (") + (ambiente_ == 1 ? QStringLiteral("produção") : QStringLiteral("homologação")) +
                       QStringLiteral("): ") + detalhe);
        return r;
    }

    // The component configured for this document, and the document filled and generated.
    void montar()
    {
        const TDocumento& doc = documento();
        if (!doc.Preencher) throw EIntegradorFiscal(QStringLiteral("Documento fiscal sem origem registrada no integrador."));
        if (id().isEmpty()) throw EIntegradorFiscal(QStringLiteral("Documento fiscal não informado ao integrador."));
        motor_ = std::make_unique<TJanelaMotor>();
        TJanelaMotor& j = *motor_;
        j.Tipo_Geracao_NF = nfce_ ? TfProgresso_NFe_NFCe::obNFCe : TfProgresso_NFe_NFCe::obNFe;
        j.Modulo_Emissao_Sistema = modulo_ == 1 ? TfProgresso_NFe_NFCe::mNotaSaida : TfProgresso_NFe_NFCe::mVendaCupom;
        j.Tipo_Operacao_NF = saida_ ? TfProgresso_NFe_NFCe::obSaida : TfProgresso_NFe_NFCe::obEntrada;
        // tpEmis 1 to 9 of the layout, in the window's order.
        j.NFe_TipoEmissao = TfProgresso_NFe_NFCe::TTipoEmissao(qBound(0, tipoEmissao_ - 1, 8));
        j.ConfigurarNFe();
        TConfiguracoesNFe& c = j.ZUZuNFe().Configuracoes();
        c.WebServices().Ambiente = ambiente_ == 1 ? taProducao : taHomologacao;
        c.Arquivos().Salvar = true;
        c.Geral().SetModeloDF(nfce_ ? moNFCe : moNFe);
        const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        if (nfce_) {
            c.Geral().SetIdCSC(cfg->IdCSC());
            c.Geral().SetCSC(cfg->CSC());
            c.Geral().VersaoQRCode = veqr200;
        }
        if (REVAzAZaDANFEClass* d = j.ZUZuNFe().DANFE()) {
            d->MostrarPreview = false;
            if (nfce_) d->TipoDANFE = tiNFCe;
        }
        if (AjusteComponente()) AjusteComponente()(j.ZUZuNFe());

        doc.Preencher(j, id(), nfce_);
        // The kind and the emission type are the integrator's, whatever the module's filling says:
        // a contingency asked of the integrator is not turned back into a normal emission.
        j.Tipo_Geracao_NF = nfce_ ? TfProgresso_NFe_NFCe::obNFCe : TfProgresso_NFe_NFCe::obNFe;
        j.NFe_TipoEmissao = TfProgresso_NFe_NFCe::TTipoEmissao(qBound(0, tipoEmissao_ - 1, 8));
        if (!j.PreencherDestinatario()) throw EIntegradorFiscal(QStringLiteral("Não foi possível ler o destinatário do documento."));
        if (!j.SelecionarItens()) throw EIntegradorFiscal(QStringLiteral("O documento não tem itens."));
        if (!nfce_ && !j.ValidarDados())
            throw EIntegradorFiscal(QStringLiteral("Dados do documento com problemas:\r\n") + j.MemoInfo->toPlainText());
        TNotasFiscais& notas = j.ZUZuNFe().NotasFiscais();
        notas.Clear();
        // A document issued in contingency goes as it was issued: the stored note, with its key,
        // its emission type and its moment of entering contingency.
        guardada_ = notaEmContingencia(doc);
        if (guardada_.isEmpty() && verificacao_) guardada_ = notaEnviada(doc);
        if (!guardada_.isEmpty()) {
            if (!notas.LoadFromFile(guardada_, false) || notas.Count() != 1)
                throw EIntegradorFiscal(QStringLiteral("Não foi possível ler a NF-e emitida em contingência: ") + guardada_);
            j.EmissaoPelaNota(notas.Items(0).NFe);
            return;
        }
        j.PreencherNFe();
        notas.GerarNFe();
    }

    // The kind's folder of the documents issued in contingency and not yet authorised (beside
    // the authorised one).
    QString pastaContingencia() const
    {
        return QDir(QFileInfo(pastaAutorizada_).absolutePath()).filePath(QStringLiteral("Contingencia"));
    }

    // The kind's folder of the signed documents as they were sent and not yet authorised.
    QString pastaEnviada() const
    {
        return QDir(QFileInfo(pastaAutorizada_).absolutePath()).filePath(QStringLiteral("Enviada"));
    }

    // Kept as well as can be: without the copy the verification makes the note again.
    void guardarEnviada(NotaFiscal& n)
    {
        if (pastaAutorizada_.isEmpty()) return;
        try {
            const QString pasta = pastaEnviada();
            QDir().mkpath(pasta);
            n.GravarXML(n.NumID() + QStringLiteral("-nfe.xml"), pasta);
        } catch (const std::exception&) {
        }
    }

    // The stored file of the document's note as it was sent, empty when there is none.
    QString notaEnviada(const TDocumento& doc) const
    {
        const QString chave = doc.Chave ? doc.Chave(id()).trimmed() : QString();
        if (chave.size() != 44 || pastaAutorizada_.isEmpty()) return QString();
        const QString arquivo = QDir(pastaEnviada()).filePath(chave + QStringLiteral("-nfe.xml"));
        return QFile::exists(arquivo) ? arquivo : QString();
    }

    // The stored file of the document's note issued in a contingency without network (its key
    // says so), empty when there is none.
    QString notaEmContingencia(const TDocumento& doc) const
    {
        const QString chave = doc.Chave ? doc.Chave(id()).trimmed() : QString();
        if (chave.size() != 44 || !TfProgresso_NFe_NFCe_Vinco::EmissaoSemRede(chave.mid(34, 1).toInt())) return QString();
        const QString arquivo = QDir(pastaContingencia()).filePath(chave + QStringLiteral("-nfe.xml"));
        return QFile::exists(arquivo) ? arquivo : QString();
    }

    // The signed and validated note issued in contingency: stored in the contingency folder
    // with its DANFE (an NFC-e's also on the receipt printer), answered as issued, not sent.
    void emitirEmContingencia(TRetornoIntegrador& r, NotaFiscal& n)
    {
        const QString pasta = pastaContingencia();
        QDir().mkpath(pasta);
        const QString nome = n.NumID() + QStringLiteral("-nfe.xml");
        if (!n.GravarXML(nome, pasta))
            throw EIntegradorFiscal(QStringLiteral("Não foi possível gravar o XML da NF-e emitida em contingência em ") + pasta);
        QString pdf = QDir(pasta).filePath(n.NumID() + QStringLiteral("-nfe.pdf"));
        QString falha;
        try {
            if (nfce_) {
                falha = danfeNFCe(n, pdf, true);
            } else if (REVAzAZaDANFEClass* d = motor_->ZUZuNFe().DANFE()) {
                d->SetPathPDF(pasta);
                d->MostrarPreview = false;
                n.ImprimirPDF();
                pdf = pdfDoDanfe(*d, n);
            }
        } catch (const std::exception& e) {
            falha = textoExcecao(e);
        }
        r.Definir(QStringLiteral("ChaveNFe"), n.NumID());
        r.Definir(QStringLiteral("Contingencia"), QStringLiteral("S"));
        r.Definir(QStringLiteral("Arquivo"), QDir(pasta).filePath(nome));
        if (QFile::exists(pdf)) r.Definir(QStringLiteral("DANFE"), pdf);
        r.Definir(QStringLiteral("xMotivo"),
                  nfce_ ? QStringLiteral("NFC-e emitida em contingência off-line: transmita-a à SEFAZ (\"Emitir NFC-e\") assim que a "
                                         "conexão com a internet voltar.")
                        : QStringLiteral("NF-e emitida em contingência FS-DA: imprima o DANFE em formulário de segurança e transmita a "
                                         "NF-e à SEFAZ assim que a conexão com a internet voltar."));
        if (!falha.isEmpty()) r.Definir(QStringLiteral("ErroImpressao"), falha);
    }

    // The certificate and, for an NFC-e, the CSC; false with the reason in the answer.
    bool pronta(TRetornoIntegrador& r)
    {
        if (!motor_->falhaCertificado.isEmpty()) {
            recusa(r, motor_->falhaCertificado);
            return false;
        }
        const TGeralConfNFe& g = motor_->ZUZuNFe().Configuracoes().Geral();
        if (nfce_ && (g.IdCSC().trimmed().isEmpty() || g.CSC().trimmed().isEmpty())) {
            recusa(r, QStringLiteral("CSC da NFC-e não informado: informe o identificador e o código do CSC dados pela SEFAZ, "
                                     "separados por \"|\" (por exemplo 1|A1B2C3...), no campo \"CSC - ID Token (NFC-e)\" do "
                                     "cadastro da empresa."));
            return false;
        }
        return true;
    }

    // Signs and validates against the schemas; false with the reason in the answer (a schema
    // failure as the window recognises it).
    bool assinar(TRetornoIntegrador& r)
    {
        TNotasFiscais& notas = motor_->ZUZuNFe().NotasFiscais();
        try {
            notas.Assinar();
        } catch (const std::exception& e) {
            recusa(r, QStringLiteral("Não foi possível assinar o documento com o certificado digital: ") + textoExcecao(e));
            return false;
        }
        NotaFiscal& n = notas.Items(0);
        r.Definir(QStringLiteral("ChaveNFe"), n.NumID());
        try {
            n.Validar();
        } catch (const std::exception& e) {
            QString detalhe = n.ErroValidacaoCompleto();
            if (detalhe.isEmpty()) detalhe = textoExcecao(e);
            recusa(r, kErroSchema + QStringLiteral(": ") + detalhe);
            return false;
        }
        return true;
    }

    // The answer of the batch sent: true when the authority answered.
    bool lerAutorizacao(TRetornoIntegrador& r)
    {
        const TNFeRecepcao& env = motor_->ZUZuNFe().WebServices().Enviar();
        TNotasFiscais& notas = motor_->ZUZuNFe().NotasFiscais();
        const NotaFiscal& n = notas.Items(0);
        r.Definir(QStringLiteral("ChaveNFe"), n.NumID());
        if (n.NFe.procNFe.cStat != 0) {
            r.Definir(QStringLiteral("cStat"), n.NFe.procNFe.cStat);
            r.Definir(QStringLiteral("xMotivo"), n.NFe.procNFe.xMotivo);
            r.Definir(QStringLiteral("Protocolo"), n.NFe.procNFe.nProt);
            return true;
        }
        if (env.cStat() == 0) return false;
        r.Definir(QStringLiteral("cStat"), env.cStat());
        r.Definir(QStringLiteral("xMotivo"), env.xMotivo());
        // Without the note's protocol the service's message says why the note was not authorised.
        r.Definir(QStringLiteral("Mensagem"), env.Msg);
        return true;
    }

    // The file the DANFE printer writes for the document.
    static QString pdfDoDanfe(REVAzAZaDANFEClass& d, const NotaFiscal& n)
    {
        return QDir(d.PathPDF()).filePath(n.NumID() + QStringLiteral("-nfe.pdf"));
    }

    // The consumer's DANFE of an NFC-e, in the receipt layout: an 80 mm page written to `pdf`
    // and, with `imprimir`, the same receipt on the receipt printer of the local settings when
    // they name an ESC/POS one. Answers why the printer did not print (empty when it did or
    // when there is none); a PDF that cannot be written raises.
    QString danfeNFCe(NotaFiscal& n, const QString& pdf, bool imprimir)
    {
        return DanfeNFCe::Gerar(motor_->ZUZuNFe(), n, pdf, imprimir);
    }

    // The authorised document with its protocol in the authorised folder, and its DANFE; with
    // `imprimir` an NFC-e's DANFE also goes to the receipt printer. Answers why the DANFE was
    // not made or not printed (empty when it was).
    QString gravarAutorizada(NotaFiscal& n, bool imprimir = false)
    {
        QDir().mkpath(pastaAutorizada_);
        const QString nome = n.NumID() + QStringLiteral("-procNFe.xml");
        if (!n.GravarXML(nome, pastaAutorizada_))
            throw EIntegradorFiscal(QStringLiteral("Não foi possível gravar o XML autorizado em ") + pastaAutorizada_);
        // Filed with its answer: the copy kept as it was sent is no longer needed.
        QFile::remove(QDir(pastaEnviada()).filePath(n.NumID() + QStringLiteral("-nfe.xml")));
        if (nfce_) {
            // A denied NFC-e gives the consumer no DANFE. The DANFE is a convenience: one that
            // cannot be made does not undo the authorisation.
            if (!REVAzAZa::CstatAutorizada(n.NFe.procNFe.cStat)) return QString();
            try {
                return danfeNFCe(n, QDir(pastaAutorizada_).filePath(n.NumID() + QStringLiteral("-procNFe.pdf")), imprimir);
            } catch (const std::exception& e) {
                return textoExcecao(e);
            }
        }
        // The PDF is a convenience: a DANFE that cannot be made does not undo the authorisation.
        try {
            if (REVAzAZaDANFEClass* d = motor_->ZUZuNFe().DANFE()) {
                d->SetPathPDF(pastaAutorizada_);
                d->MostrarPreview = false;
                n.ImprimirPDF();
                const QString feito = pdfDoDanfe(*d, n);
                const QString pdf = QDir(pastaAutorizada_).filePath(n.NumID() + QStringLiteral("-procNFe.pdf"));
                if (QFile::exists(feito) && !QFile::exists(pdf)) QFile::rename(feito, pdf);
            }
        } catch (const std::exception&) {
        }
        return QString();
    }

    // Cancellation (true) or correction letter of the document's authorised note.
    void evento(TRetornoIntegrador& r, bool cancelamento, const QString& justificativa)
    {
        try {
            const TDocumento& doc = documento();
            const QString chave = doc.Chave ? doc.Chave(id()).trimmed() : QString();
            if (chave.size() != 44) {
                recusa(r, QStringLiteral("O documento não tem chave de acesso de uma NF-e autorizada."));
                return;
            }
            motor_ = std::make_unique<TJanelaMotor>();
            TJanelaMotor& j = *motor_;
            j.ConfigurarNFe();
            TConfiguracoesNFe& c = j.ZUZuNFe().Configuracoes();
            c.WebServices().Ambiente = ambiente_ == 1 ? taProducao : taHomologacao;
            c.Geral().SetModeloDF(chave.mid(20, 2) == QLatin1String("65") ? moNFCe : moNFe);
            if (AjusteComponente()) AjusteComponente()(j.ZUZuNFe());
            if (!j.falhaCertificado.isEmpty()) {
                recusa(r, j.falhaCertificado);
                return;
            }
            const int numero = cancelamento ? 1 : params_.value(1).trimmed().toInt();
            QString texto = justificativa.trimmed();
            if (!cancelamento) {
                texto = doc.TextoCarta ? doc.TextoCarta(id(), numero).trimmed() : QString();
                if (!JustificativaAceita(texto)) {
                    recusa(r, kAvisoCartaCurta);
                    return;
                }
            }
            const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
            TEventoNFe& ev = j.ZUZuNFe().EventoNFe();
            ev.Evento.Clear();
            ev.idLote = numero;
            TInfEvento& e = ev.Evento.Add().InfEvento;
            e.chNFe = chave;
            e.CNPJ = cfg->Emit_CNPJ;
            e.dhEvento = TDateTime(Clock::Now());
            e.tpEvento = cancelamento ? teCancelamento : teCCe;
            e.nSeqEvento = numero;
            if (cancelamento) {
                e.detEvento.xJust = texto;
                // The protocol of the authorisation the cancellation refers to.
                e.detEvento.nProt = protocoloAutorizado(chave);
            } else {
                e.detEvento.xCorrecao = texto;
            }
            try {
                j.ZUZuNFe().EnviarEvento(numero);
            } catch (const std::exception& ex) {
                const auto resposta = j.RespostaEventos();
                if (resposta.cStat == 0 && resposta.cStatLote == 0) {
                    const TConfiguracao_NFe_NFCe* c2 = TConfiguracao_NFe_NFCe::GetInstance();
                    recusa(r, QStringLiteral("Não foi possível comunicar com o web service da SEFAZ-") + c2->WebService_UF.trimmed() +
                                  QStringLiteral(": ") + textoExcecao(ex));
                    r.Definir(QStringLiteral("cStat"), QStringLiteral("0"));
                    return;
                }
            }
            const auto resposta = j.RespostaEventos();
            const int st = resposta.cStat != 0 ? resposta.cStat : resposta.cStatLote;
            r.Definir(QStringLiteral("cStat"), QString::number(st));
            r.Definir(QStringLiteral("xMotivo"), resposta.xMotivo);
            r.Definir(QStringLiteral("Protocolo"), resposta.nProt);
            if (cancelamento && CancelamentoRegistrado(st)) {
                // The event with its answer where the window looks for it.
                QDir().mkpath(pastaCancelada_);
                const QString destino = QDir(pastaCancelada_).filePath(chave + QStringLiteral("_110111-procEventoNFe.xml"));
                const QString log = QDir(c.Arquivos().PathEvento)
                                        .filePath(QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml"));
                QFile::remove(destino);
                if (QFile::copy(log, destino)) MakePrivateFile(destino);
                else WritePrivateFile(destino, resposta.retWS.toUtf8());
            }
        } catch (const std::exception& e) {
            recusa(r, textoExcecao(e));
            r.Definir(QStringLiteral("cStat"), QStringLiteral("0"));
        }
    }

    // The protocol in the authorised file of that key (empty when there is none).
    QString protocoloAutorizado(const QString& chave)
    {
        const QString tipo = chave.mid(20, 2) == QLatin1String("65") ? QStringLiteral("NFCe") : QStringLiteral("NFe");
        const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        const QString arquivo = TfProgresso_NFe_NFCe::CaminhoFiscal(cfg->Caminho_Salvar_XML, tipo + QStringLiteral("/Autorizada/") +
                                                                                              chave + QStringLiteral("-procNFe.xml"));
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QString xml = QString::fromUtf8(f.readAll());
        static const QRegularExpression nProt(QStringLiteral("<nProt>([0-9]+)</nProt>"));
        return nProt.match(xml).captured(1);
    }

    QString idKeyEmpresa_, idKeySistema_;
    int ambiente_ = 2, impressao_ = 1, finalidade_ = 1, tipoEmissao_ = 1;
    bool saida_ = true, nfce_ = false, cartaDeNota_ = false, sat_ = false;
    int modulo_ = 0;
    QString pastaAutorizada_, pastaCancelada_;
    QString guardada_;  // the stored note being sent or verified, empty otherwise
    bool verificacao_ = false;
    QStringList params_;
    std::unique_ptr<TJanelaMotor> motor_;
};

}  // namespace

void Instalar()
{
    FabricaIntegradorFiscal() = [] { return std::unique_ptr<IIntegradorFiscal>(new TIntegradorProprio); };
}

}  // namespace IntegradorFiscalProprio
