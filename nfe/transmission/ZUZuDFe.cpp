/*
 * Parses INI-style text into sections and keys, and resolves from them the address, namespace and
 * action of a web service, with the version to use. Settings are built on first request and copied
 * to the signing and transport facade; saving, table loading and schema search then take their
 * paths and parameters from them. An address look-up loads the table once, walks from section to
 * section until one gives an address, and then lets the schema files on disk decide the version.
 * Saving and mailing report failures through the log handler, which may suppress the exception,
 * while look-ups throw directly.
 */
#include "nfe/transmission/ZUZuDFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>

// ==== TParamsIni

void TParamsIni::SetStrings(const QStringList& linhas)
{
    FSecoes.clear();
    Secao* atual = nullptr;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            const QString nome = linha.mid(1, linha.size() - 2).trimmed();
            auto it = std::find_if(FSecoes.begin(), FSecoes.end(),
                                   [&](const Secao& s) { return s.nome.compare(nome, Qt::CaseInsensitive) == 0; });
            // A section header that appears twice continues the first one, so its keys merge
            // instead of shadowing each other.
            if (it == FSecoes.end()) {
                FSecoes.push_back({nome, {}});
                // The pointer is taken after push_back because growing the vector moves the
                // sections and would leave an earlier pointer dangling.
                atual = &FSecoes.back();
            } else {
                atual = &*it;
            }
            continue;
        }
        const int igual = linha.indexOf(QLatin1Char('='));
        // Lines before the first header, lines without '=' and lines with nothing before '=' are
        // dropped. Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        if (!atual || igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        auto it = std::find_if(atual->chaves.begin(), atual->chaves.end(),
                               [&](const auto& c) { return c.first.compare(chave, Qt::CaseInsensitive) == 0; });
        // For a repeated key the last value wins, but the key keeps its first position in the
        // order that ReadSection returns.
        if (it == atual->chaves.end())
            atual->chaves.emplace_back(chave, valor);
        else
            it->second = valor;
    }
}

// The pointer returned points into FSecoes, so it holds only until the next SetStrings or Clear.
const TParamsIni::Secao* TParamsIni::Acha(const QString& secao) const
{
    for (const Secao& s : FSecoes)
        if (s.nome.compare(secao, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool TParamsIni::SectionExists(const QString& secao) const
{
    const Secao* s = Acha(secao);
    // A header with no keys under it counts as absent, which makes the look-ups treat it like a
    // missing section.
    return s && !s->chaves.empty();
}

QString TParamsIni::ReadString(const QString& secao, const QString& chave, const QString& def) const
{
    // The default serves only a missing section or key; a key written with nothing after '='
    // returns its empty value.
    if (const Secao* s = Acha(secao))
        for (const auto& c : s->chaves)
            if (c.first.compare(chave, Qt::CaseInsensitive) == 0)
                return c.second;
    return def;
}

QStringList TParamsIni::ReadSection(const QString& secao) const
{
    QStringList chaves;
    if (const Secao* s = Acha(secao))
        for (const auto& c : s->chaves)
            chaves << c.first;
    return chaves;
}

// ==== TZUZuDFe

TZUZuDFe::TZUZuDFe(QObject* AOwner) : QObject(AOwner), FSSL(std::make_unique<TDFeSSL>()) {}

TZUZuDFe::~TZUZuDFe()
{
    // The settings refer to the facade through their owner: they go first.
    FConfiguracoes.reset();
}

TConfiguracoes& TZUZuDFe::Configuracoes() const
{
    // Creation waits for the first call because CriarConfiguracoes is virtual: called from this
    // class's constructor, it would not reach a derived override. FConfiguracoes must be assigned
    // before the hand-over, which dereferences it. Later calls return the same object without
    // copying the values to the facade again.
    if (!FConfiguracoes) {
        auto* self = const_cast<TZUZuDFe*>(this);
        FConfiguracoes = self->CriarConfiguracoes();
        PassarConfiguracoesAoSSL();
    }
    return *FConfiguracoes;
}

std::unique_ptr<TConfiguracoes> TZUZuDFe::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoes>(this);
}

// Needs FConfiguracoes to exist already, since it is dereferenced unchecked. The certificate file,
// serial number and PFX data go through their setters only when they differ from what the facade
// holds; the other values are assigned on every call. The namespace comes from a virtual method,
// so a derived component supplies its own.
void TZUZuDFe::PassarConfiguracoesAoSSL() const
{
    const TConfiguracoes& c = *FConfiguracoes;
    TDFeSSL& ssl = *FSSL;
    if (ssl.ArquivoPFX() != c.Certificados().ArquivoPFX())
        ssl.SetArquivoPFX(c.Certificados().ArquivoPFX());
    if (ssl.NumeroSerie() != c.Certificados().NumeroSerie())
        ssl.SetNumeroSerie(c.Certificados().NumeroSerie());
    if (ssl.DadosPFX() != c.Certificados().DadosPFX())
        ssl.SetDadosPFX(c.Certificados().DadosPFX());
    ssl.SetSenha(c.Certificados().Senha());
    ssl.NameSpaceURI = GetNameSpaceURI();
    ssl.ProxyHost = c.WebServices().ProxyHost();
    ssl.ProxyPort = c.WebServices().ProxyPort();
    ssl.ProxyUser = c.WebServices().ProxyUser();
    ssl.SetProxyPass(c.WebServices().ProxyPass());
    ssl.TimeOut = c.WebServices().TimeOut();
    ssl.TimeOutPorThread = c.WebServices().TimeOutPorThread();
    ssl.ArquivoCA = c.WebServices().ArquivoCA();
    ssl.SetSSLCryptLib(c.Geral().SSLCryptLib());
    ssl.SetSSLHttpLib(c.Geral().SSLHttpLib());
    ssl.SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
}

void TZUZuDFe::FazerLog(const QString& Msg, bool& Tratado)
{
    // Reset before the handler runs, so a true left over from the caller cannot pass for a handled
    // line. With no handler or an empty message it stays false.
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

// This method can return normally when the handler sets Tratado, so code after a call to it must
// cope with the failure still being there. The "ERRO: " prefix goes only to the log, not into the
// exception text.
void TZUZuDFe::GerarException(const QString& Msg, const std::exception* E)
{
    QString texto = Msg;
    if (E) {
        // EKorva carries its message as Unicode text; for other exceptions the bytes of what() are
        // decoded in the local encoding.
        const auto* k = dynamic_cast<const EKorva*>(E);
        texto += QStringLiteral("\r\n") + (k ? k->message() : QString::fromLocal8Bit(E->what()));
    }
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
    if (!tratado)
        throw EZUZuDFeException::CreateDef(texto);
}

namespace {

// The folder part of a name written with either separator; empty when it has none.
QString PastaDoNome(const QString& nome, QString& arquivo)
{
    // The later of the two separators wins: "C:\notas\a.xml" gives barra 8, folder "C:\notas\" and
    // file "a.xml". Without a separator barra is -1, so mid(0) takes the whole name as the file.
    const int barra = std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    arquivo = nome.mid(barra + 1);
    return barra >= 0 ? nome.left(barra + 1) : QString();
}

QString ComBarraFinal(QString pasta)
{
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder stays empty; adding a slash to it would turn a relative name into one at the
    // root.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

bool XmlDeclaraUTF8(const QString& xml)
{
    return xml.left(50).toLower().contains(QStringLiteral("encoding=\"utf-8\""));
}

bool TZUZuDFe::Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath, bool ConteudoEhUTF8)
{
    Q_UNUSED(ConteudoEhUTF8);
    try {
        QString arquivo;
        // A folder written in NomeArquivo takes precedence over aPath, and the configured folder
        // is consulted only when both are empty.
        QString pasta = PastaDoNome(NomeArquivo.trimmed(), arquivo);
        if (arquivo.trimmed().isEmpty())
            throw EZUZuDFeException(QStringLiteral("Nome de arquivo não informado"));
        if (pasta.isEmpty())
            pasta = aPath.trimmed();
        if (pasta.isEmpty())
            pasta = Configuracoes().Arquivos().PathSalvar();
        pasta = ComBarraFinal(pasta);

        QString conteudo = ConteudoXML;
        // The marker is removed first, so that the proof check, the declaration check and the
        // written bytes all work on the same text.
        conteudo.remove(QStringLiteral("<-><->"));
        // The authority's proof on disk stays: a later answer that is none does not replace it.
        if (!ProvaFiscal(conteudo)) {
            // This read has to come before the file is opened below, because Truncate erases the
            // old content. When a proof is already stored, the result is true although nothing is
            // written.
            QFile guardado(pasta + arquivo);
            if (guardado.exists() && guardado.open(QIODevice::ReadOnly) && ProvaFiscal(QString::fromUtf8(guardado.readAll())))
                return true;
        }
        if (!XmlDeclaraUTF8(conteudo))
            conteudo.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        if (!QDir().mkpath(pasta))
            throw EZUZuDFeException(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
        QFile f(pasta + arquivo);
        if (!OpenPrivateFile(f, QIODevice::WriteOnly | QIODevice::Truncate))
            throw EZUZuDFeException(f.errorString() + QStringLiteral(": ") + pasta + arquivo);
        const QByteArray bytes = conteudo.toUtf8();
        // Writes are buffered, so an error such as a full disk may appear only at the flush; both
        // results are checked before success is reported.
        if (f.write(bytes) != bytes.size() || !f.flush())
            throw EZUZuDFeException(f.errorString() + QStringLiteral(": ") + pasta + arquivo);
        return true;
    } catch (const std::exception& e) {
        // The exceptions thrown inside the try block also land here, so each reaches the log as
        // "Erro ao salvar." followed by its own text. If the handler deals with it, control goes
        // on to the false below.
        GerarException(QStringLiteral("Erro ao salvar."), &e);
    }
    return false;
}

void TZUZuDFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe,
                           const QString& NomeArq, const QStringList* sReplyTo)
{
    TZUZuMail* mail = FMAIL.data();
    if (!mail)
        GerarException(QStringLiteral("Componente ZUZuMail não associado"));
    // GerarException returns when the log handler has dealt with the error, so the pointer is
    // tested again before it is used.
    if (!mail)
        return;
    mail->Clear();
    mail->AddAddress(sPara, QString());
    mail->setSubject(sAssunto);
    if (sMensagem) {
        mail->setBody(*sMensagem);
        mail->setAltBody(TextoSemMarcacao(sMensagem->join(QStringLiteral("\r\n"))));
    }
    mail->ClearAttachments();
    if (StreamNFe)
        mail->AddAttachmentStream(StreamNFe, NomeArq);
    if (Anexos)
        for (const QString& anexo : *Anexos)
            mail->AddAttachment(anexo);
    // Blank entries are skipped here and in the reply-to list; attachment names above are passed
    // on as they come.
    if (sCC)
        for (const QString& cc : *sCC)
            if (!cc.trimmed().isEmpty())
                mail->AddCC(cc.trimmed(), QString());
    if (sReplyTo)
        for (const QString& r : *sReplyTo)
            if (!r.trimmed().isEmpty())
                mail->AddReplyTo(r.trimmed(), QString());
    mail->Send();
}

// ==== Parameter table

void TZUZuDFe::CarregarParamsIni(bool ApenasUmaVez)
{
    if (ApenasUmaVez && FParamsCarregados)
        return;
    TWebServicesConf& ws = Configuracoes().WebServices();
    // Parameters already present in the settings are used as they are; LerParams runs only when
    // there are none.
    if (ws.Params.isEmpty())
        ws.LerParams();
    FParamsIni.SetStrings(ws.Params);
    // Set last, so if reading the parameters throws, the next call tries again instead of working
    // with an unloaded table.
    FParamsCarregados = true;
}

void TZUZuDFe::LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                                       QString& URL)
{
    URL.clear();
    CarregarParamsIni(true);
    // A missing section leaves Versao as it came and URL empty; in an existing section Versao is
    // overwritten below.
    if (!FParamsIni.SectionExists(NomeSessao))
        return;

    double achada = 0;
    QString chaveAchada;
    // The version is written with two decimals and a dot, so 4 looks for the service name followed
    // by "_4.00".
    const QString chave = NomeServico + QLatin1Char('_') + QString::number(Versao, 'f', 2);
    if (!FParamsIni.ReadString(NomeSessao, chave).isEmpty()) {
        achada = Versao;
        chaveAchada = chave;
    } else {
        const QString prefixo = NomeServico + QLatin1Char('_');
        for (const QString& k : FParamsIni.ReadSection(NomeSessao)) {
            if (!k.startsWith(prefixo, Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const double v = k.mid(prefixo.size()).toDouble(&ok);
            // Keeps the highest version not above the requested one: for 3.10 with keys 2.00, 3.00
            // and 4.00 it takes 3.00. The 1e-9 absorbs binary rounding of the decimals. A suffix
            // that is not a number fails the conversion, which also rules out longer service names
            // sharing the prefix.
            if (ok && v > 0 && v <= Versao + 1e-9 && v > achada) {
                achada = v;
                chaveAchada = k;
            }
        }
    }
    Versao = achada;
    // The bare key is read only when no versioned key matched, and Versao is then 0.
    URL = achada > 0 ? FParamsIni.ReadString(NomeSessao, chaveAchada) : FParamsIni.ReadString(NomeSessao, NomeServico);
}

void TZUZuDFe::LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& Servico)
{
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
}

void TZUZuDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                                  const QString& NomeServico, double& Versao, QString& URL)
{
    QString servico, soapAction;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

void TZUZuDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                                  const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction)
{
    if (ModeloDFe.isEmpty())
        throw EZUZuDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (UF.isEmpty())
        throw EZUZuDFeException(QStringLiteral("UF não pode ser vazia"));

    CarregarParamsIni(true);
    const QString recurso = QLatin1Char('"') + Configuracoes().WebServices().ResourceName + QLatin1Char('"');
    // For example "NFe", "SP" and homologation give "NFe_SP_H"; an environment other than
    // taHomologacao gives "P".
    QString sessao = ModeloDFe + QLatin1Char('_') + UF + QLatin1Char('_') +
                     (TipoAmbiente == taHomologacao ? QStringLiteral("H") : QStringLiteral("P"));
    QStringList visitadas;
    double versaoTrabalho = Versao;

    auto lerSessao = [&](const QString& s) {
        // Each section starts again from the requested version, so a lower version or a 0 found in
        // the previous one does not limit the next. Within a section the address, namespace and
        // action look-ups share versaoTrabalho, each starting from what the one before it found.
        versaoTrabalho = Versao;
        LerServicoChaveDeParams(s, NomeServico, versaoTrabalho, URL);
        // Cleared so that namespace and action come from the same section as the address, not from
        // one already left behind.
        Servico.clear();
        SoapAction.clear();
        const QString wsdl = FParamsIni.ReadString(s, QStringLiteral("WSDL"));
        if (!wsdl.isEmpty())
            LerDeParams(wsdl, NomeServico, versaoTrabalho, Servico);
        const QString acao = FParamsIni.ReadString(s, QStringLiteral("SoapAction"));
        if (!acao.isEmpty())
            LerDeParams(acao, NomeServico, versaoTrabalho, SoapAction);
    };

    lerSessao(sessao);
    while (URL.isEmpty()) {
        const QString nomeSessao = QLatin1Char('"') + sessao + QLatin1Char('"');
        // A section is recorded after its read gave no address, so meeting it again means the
        // chain has looped. With A pointing to B and B to A, the second arrival at A raises.
        if (visitadas.contains(sessao, Qt::CaseInsensitive))
            throw EZUZuDFeException(QStringLiteral("Redirecionamento circular detectado: Sessão ") + nomeSessao +
                                    QStringLiteral(" no arquivo ") + recurso);
        visitadas << sessao;
        if (!FParamsIni.SectionExists(sessao))
            throw EZUZuDFeException(QStringLiteral("Sessão ") + nomeSessao + QStringLiteral(", não encontrada no arquivo ") +
                                    recurso);
        const QString usar = FParamsIni.ReadString(sessao, QStringLiteral("Usar"));
        if (usar.isEmpty())
            throw EZUZuDFeException(QStringLiteral("URL para o serviço ") + QLatin1Char('"') + NomeServico +
                                    QLatin1Char('"') + QStringLiteral(" não encontrada na sessão ") + nomeSessao +
                                    QStringLiteral(" no arquivo ") + recurso);
        // The value of "Usar" is taken verbatim, so it must be a full section name including the
        // environment suffix.
        sessao = usar;
        lerSessao(sessao);
    }

    // The name is empty in this class, so the schema step runs only when a derived component
    // overrides ServicoParaNomeSchema. The search begins at the requested Versao, and a version
    // found on disk replaces the one from the table. It raises when the schema folder holds no
    // *.xsd.
    const QString nomeSchema = ServicoParaNomeSchema(NomeServico);
    if (!nomeSchema.isEmpty()) {
        double versaoSchema = Versao;
        ProcurarArqSchema(nomeSchema, versaoSchema);
        if (versaoSchema > 0)
            versaoTrabalho = versaoSchema;
    }
    // A 0, as left by a bare key, keeps the caller's requested version.
    if (versaoTrabalho > 0)
        Versao = versaoTrabalho;
}

double TZUZuDFe::LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase)
{
    // A local copy takes the in-out parameter. The address is resolved too, so this raises when no
    // section supplies one, even though only the version is wanted.
    double versao = VersaoBase;
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
    return versao;
}

QString TZUZuDFe::LerURLDeParams(const QString& ModeloDFe, const QString& UF, TfisTipoAmbiente TipoAmbiente,
                                 const QString& NomeServico, double VersaoBase)
{
    double versao = VersaoBase;
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
    return url;
}

// ==== Schemas

QString TZUZuDFe::ServicoParaNomeSchema(const QString&) const { return QString(); }

QString TZUZuDFe::VersaoDoArqSchema(const QString& NomeArquivo) const
{
    const int p = NomeArquivo.indexOf(FSeparadorVersao);
    if (p < 0)
        return QString();
    // For "nfe_v4.00.xsd" the separator is at 3, the version starts at 5 and ".xsd" is at 9,
    // giving "4.00". Without the extension the rest of the name is returned.
    const int inicio = p + FSeparadorVersao.size();
    const int fim = NomeArquivo.indexOf(QStringLiteral(".xsd"), inicio, Qt::CaseInsensitive);
    return fim < 0 ? NomeArquivo.mid(inicio) : NomeArquivo.mid(inicio, fim - inicio);
}

QString TZUZuDFe::VersaoSchemaParaTexto(double Versao) const
{
    return Versao > 0 ? QString::number(Versao, 'f', 2) : QString();
}

double TZUZuDFe::TextoParaVersaoSchema(const QString& Texto) const
{
    bool ok = false;
    // Replaces on a copy because Texto is const; "4,00" and "4.00" both give 4.
    const double v = QString(Texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

QString TZUZuDFe::ProcurarArqSchema(const QString& NomeSchema, double& Versao)
{
    if (NomeSchema.isEmpty())
        return QString();
    const QString pasta = ComBarraFinal(Configuracoes().Arquivos().PathSchemas());
    // The listing is kept between calls and dropped only when the configured folder changes, so
    // schema files added later to the same folder are not noticed. An empty listing is not kept as
    // a result: the next call reads the folder again.
    if (pasta != FPathDeArquivosXSD) {
        FListaDeArquivosXSD.clear();
        FPathDeArquivosXSD = pasta;
    }
    if (FListaDeArquivosXSD.isEmpty()) {
        FListaDeArquivosXSD = QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files);
        if (FListaDeArquivosXSD.isEmpty())
            throw EZUZuDFeException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
        FListaDeArquivosXSD.sort();
    }

    const QString procurado = Versao != 0
                                  ? NomeSchema + FSeparadorVersao + VersaoSchemaParaTexto(Versao) + QStringLiteral(".xsd")
                                  : NomeSchema + QStringLiteral(".xsd");
    // An exact match leaves Versao untouched. This comparison ignores case, while the fallback
    // below needs the prefix in the same case.
    for (const QString& a : FListaDeArquivosXSD)
        if (a.compare(procurado, Qt::CaseInsensitive) == 0)
            return pasta + a;

    double achada = 0;
    QString arquivo;
    if (Versao > 0) {
        const QString prefixo = NomeSchema + FSeparadorVersao;
        for (const QString& a : FListaDeArquivosXSD) {
            if (!a.startsWith(prefixo, Qt::CaseSensitive))
                continue;
            const double v = TextoParaVersaoSchema(VersaoDoArqSchema(a));
            // With 4.00 requested and files for 2.00 and 3.10, the result is 3.10. A name such as
            // "nfe_v4.00_x.xsd" yields "4.00_x", which converts to 0 and is skipped.
            if (v > 0 && v <= Versao + 1e-9 && v > achada) {
                achada = v;
                arquivo = a;
            }
        }
    }
    Versao = achada;
    return arquivo.isEmpty() ? QString() : pasta + arquivo;
}
