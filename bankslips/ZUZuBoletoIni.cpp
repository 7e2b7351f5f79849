// The INI exchange of TZUZuBoleto: LerArqIni fills payee, bank, account and titles
// from an INI file or text; GravarArqIni writes them back with the return data.
#include <cctype>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/ZUZuBoletoFC.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"

using namespace ZUZu;

namespace {

// Tells title sections apart, ignoring case: "titulo" alone or followed by digits only.
// carregarSemTitulos uses it to decide which sections to drop.
bool SecaoDeTitulo(const QString& nome)
{
    if (!nome.startsWith(QLatin1String("titulo"), Qt::CaseInsensitive))
        return false;
    // The prefix has six characters, so the check starts at index 6. "TITULO12" passes, "TituloX"
    // fails, and a bare "Titulo" leaves nothing to check and passes.
    for (QChar c : QStringView(nome).mid(6))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The INI text in memory (platform's TMemIniFile) with the few questions the bank-slip
// reader asks: a section counts as present from its header on, even without keys.
class IniMemoria {
public:
    void carregar(const QString& texto) { ini_.SetText(texto); }

    bool existeSecao(const QString& nome) const
    {
        for (const QString& s : ini_.ReadSections())
            if (s.compare(nome, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    bool existeChave(const QString& sec, const QString& chave) const { return ini_.ValueExists(sec, chave); }

    QString ler(const QString& sec, const QString& chave, const QString& padrao) const
    {
        return ini_.ReadString(sec, chave, padrao);
    }

    // An absent key gives padrao without any conversion; a key that is present goes through
    // StrToIntDef with the same default. Callers rely on this to keep a current value by passing
    // it as padrao.
    int lerInteiro(const QString& sec, const QString& chave, int padrao) const
    {
        if (!existeChave(sec, chave))
            return padrao;
        return StrToIntDef(ler(sec, chave, QString()), padrao);
    }

    void escrever(const QString& sec, const QString& chave, const QString& valor) { ini_.WriteString(sec, chave, valor); }

    // Loads the text without its title sections ("Titulo", "Titulo1", "Titulo2", ...).
    void carregarSemTitulos(const QString& texto)
    {
        QStringList mantidas;
        // Holds from one header to the next, so each line shares the fate of the section it stands
        // in. Lines before the first header are kept.
        bool titulo = false;
        for (const QString& linha : texto.split(QLatin1Char('\n'))) {
            // The trimmed copy serves only the header test. The kept line is the untrimmed one, so
            // a carriage return left by the split survives and the join restores the original line
            // ending.
            const QString l = linha.trimmed();
            // The header is judged before the line is kept or dropped, so a title header goes away
            // together with its keys. "[Titulo1]" has its closing bracket at index 8, and the 7
            // characters from index 1 give "Titulo1".
            if (l.startsWith(QLatin1Char('[')) && l.contains(QLatin1Char(']')))
                titulo = SecaoDeTitulo(l.mid(1, l.indexOf(QLatin1Char(']')) - 1).trimmed());
            if (!titulo)
                mantidas << linha;
        }
        ini_.SetText(mantidas.join(QLatin1Char('\n')));
    }

    QString texto() const { return ini_.Text(); }

private:
    TMemIniFile ini_;
};

// Every \x followed by two hexadecimal digits becomes the character of that code.
QString TrocarEscapes(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // Both digits must lie inside the text, hence the bound on i + 3. A sequence cut short,
        // such as \x4 at the end, is copied unchanged.
        if (texto.at(i) == QLatin1Char('\\') && i + 3 < texto.size()
            && (texto.at(i + 1) == QLatin1Char('x') || texto.at(i + 1) == QLatin1Char('X'))) {
            const QString hex = texto.mid(i + 2, 2);
            bool ok = hex.size() == 2 && isxdigit(hex.at(0).unicode()) && isxdigit(hex.at(1).unicode());
            const int code = ok ? hex.toInt(&ok, 16) : 0;
            if (ok) {
                // The code is a Windows-1252 byte, not a Unicode value, so it is converted as one:
                // \x41 gives "A" and \xE7 gives "ç".
                out += FromCp1252(QByteArray(1, char(code)));
                // Three characters are skipped here and the loop adds the fourth, which together
                // cover the backslash, the x and the two digits.
                i += 3;
                continue;
            }
        }
        out += texto.at(i);
    }
    return out;
}

// Turns a stored ordinal into an enum value; one outside 0 to quantidade - 1 becomes the first
// value, not the current one. With TipoDescontoCount, which is 8, 7 is accepted while 8 and -1
// both give 0. The parameter atual only lets the compiler deduce E, so a caller that wants to keep
// the current value must pass it as the default of the integer read.
template <typename E>
E OrdinalOuPrimeiro(int valor, int quantidade, E atual)
{
    Q_UNUSED(atual);
    return (valor >= 0 && valor < quantidade) ? E(valor) : E(0);
}

// Amounts are written with a decimal comma: "1234.50" becomes "1234,50". No thousands separator is
// added here.
QString TextoDecimal(const Money& m)
{
    QString s = m.toPlainString();
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The interest code of a title whose section names none: "1" (amount per day), or the
// bank's first accepted code where "1" is not one of them (Sicredi: "A").
QString CodigoMoraPadrao(const TZUZuBanco* banco)
{
    // A bank that lists no codes also gets "1". The list is a string of one-letter codes, so "ABC"
    // yields "A".
    const QString aceitos = banco->CodigosMoraAceitos();
    if (aceitos.isEmpty() || aceitos.contains(QLatin1Char('1')))
        return QStringLiteral("1");
    return aceitos.left(1);
}

}  // namespace

// Applies the sections straight to this object in a fixed order: payee, bank, account, titles. The
// bank must come before the titles, because they need a defined bank and take their default
// interest code from it. Nothing is rolled back when an error is raised, and nothing here empties
// the title list first. Returns true when at least one known section or title was read.
bool TZUZuBoleto::LerArqIni(const QString& AIniBoletos)
{
    // The argument passes through the code page of the INI texts first.
    const QString argumento = FromCp1252(ToCp1252(AIniBoletos));
    QString conteudo;
    // The argument is a path only when it has no line break and names an existing file; otherwise
    // it is taken as INI text. A path to no file therefore raises no error here: it has no section
    // headers and the result is false.
    if (!argumento.contains(QLatin1Char('\n')) && QFileInfo(argumento).isFile()) {
        QFile f(argumento);
        if (!f.open(QIODevice::ReadOnly))
            RaiseBoleto(QStringLiteral("Não foi possível ler o arquivo:\r\n") + argumento);
        conteudo = DecodeText(f.readAll());
    } else {
        // Escapes are replaced only in text passed directly, never in file contents. This lets a
        // caller send a whole INI on one line, with \x0A as the line break.
        conteudo = TrocarEscapes(argumento);
    }

    IniMemoria ini;
    ini.carregar(conteudo);
    bool leu = false;
    const QString naoDefinido = QStringLiteral("Banco não definido ou não implementado no ZUZuBoleto!");

    // Payee.
    const QString sCed = QStringLiteral("Cedente");
    if (ini.existeSecao(sCed)) {
        leu = true;
        TZUZuCedente* c = fCedente.get();
        const int tipoPessoa = ini.lerInteiro(sCed, QStringLiteral("TipoPessoa"), 2);
        // Only 0 makes a natural person. An absent key counts as 2 and so gives pJuridica,
        // whatever the payee held before.
        c->setTipoInscricao(tipoPessoa == 0 ? pFisica : pJuridica);
        // From here on the current value is the default, so an absent key leaves the field as it
        // was and a partial section changes only what it names.
        c->Nome = ini.ler(sCed, QStringLiteral("Nome"), c->Nome);
        c->setCNPJCPF(ini.ler(sCed, QStringLiteral("CNPJCPF"), c->CNPJCPF()));
        c->Logradouro = ini.ler(sCed, QStringLiteral("Logradouro"), c->Logradouro);
        c->NumeroRes = ini.ler(sCed, QStringLiteral("Numero"), c->NumeroRes);
        c->Bairro = ini.ler(sCed, QStringLiteral("Bairro"), c->Bairro);
        c->Cidade = ini.ler(sCed, QStringLiteral("Cidade"), c->Cidade);
        c->CEP = ini.ler(sCed, QStringLiteral("CEP"), c->CEP);
        c->Complemento = ini.ler(sCed, QStringLiteral("Complemento"), c->Complemento);
        c->UF = ini.ler(sCed, QStringLiteral("UF"), c->UF);
        c->CodigoCedente = ini.ler(sCed, QStringLiteral("CodigoCedente"), c->CodigoCedente);
        c->Modalidade = ini.ler(sCed, QStringLiteral("MODALIDADE"), c->Modalidade);
        c->CodigoTransmissao = ini.ler(sCed, QStringLiteral("CODTRANSMISSAO"), c->CodigoTransmissao);
        c->Convenio = ini.ler(sCed, QStringLiteral("CONVENIO"), c->Convenio);
        c->CaracTitulo = OrdinalOuPrimeiro(ini.lerInteiro(sCed, QStringLiteral("CaracTitulo"), c->CaracTitulo),
                                           CaracTituloCount, c->CaracTitulo);
        c->TipoCarteira = OrdinalOuPrimeiro(ini.lerInteiro(sCed, QStringLiteral("TipoCarteira"), c->TipoCarteira),
                                            TipoCarteiraCount, c->TipoCarteira);
        const int tipoDoc = ini.lerInteiro(sCed, QStringLiteral("TipoDocumento"), c->TipoDocumento);
        // The range is checked before the cast because a byte would wrap: 257 would turn into 1
        // and -1 into 255. Both become 0 instead.
        c->TipoDocumento = uint8_t(tipoDoc >= 0 && tipoDoc <= 255 ? tipoDoc : 0);
        if (fZUZuBoletoFC)
            fZUZuBoletoFC->LayOut = OrdinalOuPrimeiro(
                ini.lerInteiro(sCed, QStringLiteral("LAYOUTBOL"), fZUZuBoletoFC->LayOut), BolLayOutCount,
                fZUZuBoletoFC->LayOut);
        const int resp = ini.lerInteiro(sCed, QStringLiteral("RespEmis"), c->ResponEmissao);
        // The accepted range is written out, 0 to 3, and follows the four values of
        // TZUZuResponEmissao. Anything else falls back to tbCliEmite.
        c->ResponEmissao = (resp >= 0 && resp <= 3) ? TZUZuResponEmissao(resp) : tbCliEmite;
    }

    // Bank.
    const QString sBanco = QStringLiteral("Banco");
    if (ini.existeSecao(sBanco)) {
        leu = true;
        const int numero = ini.lerInteiro(sBanco, QStringLiteral("Numero"), 0);
        const int indice = ini.lerInteiro(sBanco, QStringLiteral("IndiceZUZu"), 0);
        // The key does not follow the ordinals of TZUZuLayoutRemessa: 0 means c240 and any other
        // number c400, while the enum has c400 as 0. The current layout is translated the same way
        // for the default, so that a fallback to it changes nothing.
        if (ini.existeChave(sBanco, QStringLiteral("CNAB")))
            LayoutRemessa = ini.lerInteiro(sBanco, QStringLiteral("CNAB"), LayoutRemessa == c240 ? 0 : 1) == 0
                ? c240 : c400;
        // IndiceZUZu wins over Numero, which counts only when the index is zero, negative or
        // absent. An index from 1 to 26 selects that ordinal and 27 or more selects cobNenhum.
        // With neither key usable the bank already set remains.
        if (indice > 0)
            fBanco->setTipoCobranca(indice < TipoCobrancaCount ? TZUZuTipoCobranca(indice) : cobNenhum);
        else if (numero > 0)
            fBanco->setTipoCobranca(GetTipoCobranca(numero));
        // Checked after the assignment, so it also covers a section that names no bank while none
        // was set before.
        if (fBanco->Nome().trimmed() == QStringLiteral("Não definido"))
            RaiseBoleto(naoDefinido);
    }

    // Account.
    const QString sConta = QStringLiteral("Conta");
    if (ini.existeSecao(sConta)) {
        leu = true;
        TZUZuCedente* c = fCedente.get();
        c->setConta(ini.ler(sConta, QStringLiteral("Conta"), c->Conta()));
        c->ContaDigito = ini.ler(sConta, QStringLiteral("DigitoConta"), c->ContaDigito);
        c->setAgencia(ini.ler(sConta, QStringLiteral("Agencia"), c->Agencia()));
        c->AgenciaDigito = ini.ler(sConta, QStringLiteral("DigitoAgencia"), c->AgenciaDigito);
    }

    // Titles.
    if (ini.existeSecao(QStringLiteral("Titulo")) || ini.existeSecao(QStringLiteral("Titulo1"))) {
        // Checked again because an INI may carry titles without a Banco section; the bank must
        // then have been set beforehand.
        if (fBanco->Nome().trimmed() == QStringLiteral("Não definido"))
            RaiseBoleto(naoDefinido);
        // Stands in for a missing NumeroDocumento, so a section without that key ends the reading,
        // and so does one whose document number is literally "FIM".
        const QString fim = QStringLiteral("FIM");
        auto temDocumento = [&ini, &fim](const QString& sec) {
            const QString doc = ini.ler(sec, QStringLiteral("NumeroDocumento"), fim);
            return doc != fim;
        };
        // Reads Titulo1, Titulo2 and so on until the first gap; "Titulo" without a number is tried
        // only in place of a Titulo1 that has no document number. With [Titulo], [Titulo2] and
        // [Titulo4] the first two are read and the missing Titulo3 ends the loop.
        for (int n = 1;; ++n) {
            QString s = QStringLiteral("Titulo%1").arg(n);
            if (!temDocumento(s) && n == 1)
                s = QStringLiteral("Titulo");
            if (!temDocumento(s))
                break;
            leu = true;

            // Created only after the section has proved to have a document number, so the end of
            // the sequence adds no empty title to the list.
            TZUZuTitulo* t = CriarTituloNaLista();
            auto txt = [&](const char* chave, const QString& padrao) {
                return ini.ler(s, QString::fromLatin1(chave), padrao);
            };
            auto inteiro = [&](const char* chave, int padrao) {
                return ini.lerInteiro(s, QString::fromLatin1(chave), padrao);
            };
            // An absent or empty date (or the empty date 30/12/1899 this file writes) takes
            // its default; a text that is not a date is refused, never replaced.
            auto data = [&](const char* chave, const QDate& padrao) {
                const QString texto = txt(chave, QString()).trimmed();
                if (texto.isEmpty())
                    return padrao;
                const QDate d = ParseDate(texto);
                if (d.isValid())
                    return d;
                // Reached only when ParseDate gave no valid date. The second parse separates the
                // written empty date, which takes the default, from broken text, which is refused
                // below.
                if (QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")) == QDate(1899, 12, 30))
                    return padrao;
                RaiseBoleto(QStringLiteral("Data inválida na chave %1 da seção [%2]: \"%3\". "
                                           "Informe a data no formato dd/mm/aaaa.")
                                .arg(QString::fromLatin1(chave), s, texto));
            };
            // An absent key keeps the amount the new title already has. A key that is present
            // always goes to ParseDecimalMoney, even with empty text.
            auto valor = [&](const char* chave, const Money& atual) {
                if (!ini.existeChave(s, QString::fromLatin1(chave)))
                    return atual;
                return ParseDecimalMoney(txt(chave, QString()));
            };
            const QDate hoje = QDate::currentDate();

            // Absent and out of range differ here: without the key the default 1 gives atNao,
            // while a value such as 5 falls to ordinal 0, atSim. TipoImpressao below works alike,
            // with tipNormal and tipCarne.
            t->Aceite = OrdinalOuPrimeiro(inteiro("Aceite", 1), 2, t->Aceite);
            t->OcorrenciaOriginal.Tipo = OrdinalOuPrimeiro(inteiro("OcorrenciaOriginal.TipoOcorrencia", 0),
                                                           TipoOcorrenciaCount, t->OcorrenciaOriginal.Tipo);
            t->setTipoDiasProtesto(OrdinalOuPrimeiro(inteiro("TipoDiasProtesto", 0), 2, t->TipoDiasProtesto()));
            t->TipoImpressao = OrdinalOuPrimeiro(inteiro("TipoImpressao", 1), 2, t->TipoImpressao);
            t->TipoDesconto = OrdinalOuPrimeiro(inteiro("TipoDesconto", 0), TipoDescontoCount, t->TipoDesconto);
            t->TipoDesconto2 = OrdinalOuPrimeiro(inteiro("TipoDesconto2", 0), TipoDescontoCount, t->TipoDesconto2);
            t->MultaValorFixo = inteiro("MultaValorFixo", 0) != 0;
            // A blank text counts as absent, so the payment place the title was created with is
            // kept.
            const QString local = txt("LocalPagamento", QString());
            if (!local.trimmed().isEmpty())
                t->LocalPagamento = local;
            // The due, document and processing dates default to today; the other dates default to
            // an invalid QDate, which stands for "none".
            t->setVencimento(data("Vencimento", hoje));
            t->DataDocumento = data("DataDocumento", hoje);
            t->DataProcessamento = data("DataProcessamento", hoje);
            t->DataAbatimento = data("DataAbatimento", QDate());
            t->DataDesconto = data("DataDesconto", QDate());
            t->DataMoraJuros = data("DataMoraJuros", QDate());
            t->DataMulta = data("DataMulta", QDate());
            t->setDataProtesto(data("DataProtesto", QDate()));
            t->setDataBaixa(data("DataBaixa", QDate()));
            t->DataLimitePagto = data("DataLimitePagto", QDate());
            t->NumeroDocumento = txt("NumeroDocumento", t->NumeroDocumento);
            t->EspecieDoc = txt("Especie", t->EspecieDoc);
            t->setCarteira(txt("Carteira", QString()).trimmed());
            t->setNossoNumero(txt("NossoNumero", QString()));
            t->ValorDocumento = valor("ValorDocumento", t->ValorDocumento);
            t->Sacado.NomeSacado = txt("Sacado.NomeSacado", QString());
            // Punctuation must go before the length is measured below: "123.456.789-01" has 14
            // characters and would pass for a company, but its 11 digits make it a person.
            t->Sacado.CNPJCPF = OnlyNumber(txt("Sacado.CNPJCPF", QString()));
            // Without Sacado.Pessoa the kind follows the document: 11 digits a CPF (person),
            // 14 a CNPJ (company), anything else "other".
            const int pessoaDoDocumento = t->Sacado.CNPJCPF.size() == 11 ? int(pFisica)
                                          : t->Sacado.CNPJCPF.size() == 14 ? int(pJuridica) : int(pOutras);
            t->Sacado.Pessoa = OrdinalOuPrimeiro(inteiro("Sacado.Pessoa", pessoaDoDocumento), PessoaCount, t->Sacado.Pessoa);
            t->Sacado.Logradouro = txt("Sacado.Logradouro", QString());
            t->Sacado.Numero = txt("Sacado.Numero", QString());
            t->Sacado.Bairro = txt("Sacado.Bairro", QString());
            t->Sacado.Complemento = txt("Sacado.Complemento", QString());
            t->Sacado.Cidade = txt("Sacado.Cidade", QString());
            t->Sacado.UF = txt("Sacado.UF", QString());
            t->Sacado.CEP = OnlyNumber(txt("Sacado.CEP", QString()));
            t->Sacado.Email = txt("Sacado.Email", t->Sacado.Email);
            t->EspecieMod = txt("EspecieMod", t->EspecieMod);
            const QString mensagem = txt("Mensagem", QString());
            // Each "|" starts a new message line, so "A|B" gives two. Empty text is handled apart
            // because split would return a list with one empty line.
            t->Mensagem = mensagem.isEmpty() ? QStringList() : mensagem.split(QLatin1Char('|'));
            // The key is tested first so that only a value actually given is padded to two
            // characters; otherwise the title keeps its own.
            if (ini.existeChave(s, QStringLiteral("Instrucao1")))
                t->Instrucao1 = PadLeft(txt("Instrucao1", QString()), 2);
            if (ini.existeChave(s, QStringLiteral("Instrucao2")))
                t->Instrucao2 = PadLeft(txt("Instrucao2", QString()), 2);
            t->setTotalParcelas(inteiro("TotalParcelas", t->TotalParcelas()));
            t->setParcela(inteiro("Parcela", t->Parcela()));
            t->ValorAbatimento = valor("ValorAbatimento", t->ValorAbatimento);
            t->ValorDesconto = valor("ValorDesconto", t->ValorDesconto);
            t->ValorMoraJuros = valor("ValorMoraJuros", t->ValorMoraJuros);
            t->ValorIOF = valor("ValorIOF", t->ValorIOF);
            t->ValorOutrasDespesas = valor("ValorOutrasDespesas", t->ValorOutrasDespesas);
            t->SeuNumero = txt("SeuNumero", t->SeuNumero);
            if (ini.existeChave(s, QStringLiteral("PercentualMulta")))
                t->PercentualMulta = ParseDecimal(txt("PercentualMulta", QString()));
            t->setCodigoMora(txt("CodigoMora", CodigoMoraPadrao(fBanco.get())));
            t->setCodigoGeracao(txt("CodigoGeracao", QStringLiteral("2")));
            // A reference into the title, so the assignments below fill the title itself. Absent
            // keys leave the guarantor's fields empty.
            TZUZuSacadoAvalista& a = t->Sacado.SacadoAvalista;
            a.NomeAvalista = txt("Sacado.SacadoAvalista.NomeAvalista", QString());
            a.CNPJCPF = txt("Sacado.SacadoAvalista.CNPJCPF", QString());
            a.Logradouro = txt("Sacado.SacadoAvalista.Logradouro", QString());
            a.Numero = txt("Sacado.SacadoAvalista.Numero", QString());
            a.Complemento = txt("Sacado.SacadoAvalista.Complemento", QString());
            a.Bairro = txt("Sacado.SacadoAvalista.Bairro", QString());
            a.Cidade = txt("Sacado.SacadoAvalista.Cidade", QString());
            a.UF = txt("Sacado.SacadoAvalista.UF", QString());
            a.CEP = txt("Sacado.SacadoAvalista.CEP", QString());
            a.Email = txt("Sacado.SacadoAvalista.Email", QString());
            a.Fone = txt("Sacado.SacadoAvalista.Fone", QString());
            a.InscricaoNr = txt("Sacado.SacadoAvalista.InscricaoNr", QString());
        }
    }
    return leu;
}

// Merges into an existing file: payee, bank and account keys are overwritten, other sections and
// keys stay, and the title sections are rebuilt from the current list. A failed write raises an
// error.
void TZUZuBoleto::GravarArqIni(const QString& DirIniRetorno, const QString& NomeArquivo)
{
    QString pasta = DirIniRetorno;
    // An empty folder is left empty, so the name is then used as it is. "ret" without a name gives
    // "ret/Retorno.ini".
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    const QString arquivo = pasta + (NomeArquivo.isEmpty() ? QStringLiteral("Retorno.ini") : NomeArquivo);

    IniMemoria ini;
    {
        // The inner block closes the file before WritePrivateFile writes to the same path at the
        // end.
        QFile existente(arquivo);
        if (existente.exists() && existente.open(QIODevice::ReadOnly))
            // The titles are those of this list only: a title section, or a reason, that an
            // earlier writing left in the file would read as returned again.
            ini.carregarSemTitulos(DecodeText(existente.readAll()));
    }

    const TZUZuCedente* c = fCedente.get();
    // The upper-case section names still satisfy LerArqIni, whose section test ignores case.
    const QString sCed = QStringLiteral("CEDENTE");
    ini.escrever(sCed, QStringLiteral("Nome"), c->Nome);
    ini.escrever(sCed, QStringLiteral("CNPJCPF"), c->CNPJCPF());
    ini.escrever(sCed, QStringLiteral("CodigoCedente"), c->CodigoCedente);
    ini.escrever(sCed, QStringLiteral("MODALIDADE"), c->Modalidade);
    ini.escrever(sCed, QStringLiteral("CODTRANSMISSAO"), c->CodigoTransmissao);
    ini.escrever(sCed, QStringLiteral("CONVENIO"), c->Convenio);

    ini.escrever(QStringLiteral("BANCO"), QStringLiteral("Numero"), QString::number(fBanco->Numero()));
    // The ordinal goes out beside the bank number, and on reading it takes precedence when above
    // zero.
    ini.escrever(QStringLiteral("BANCO"), QStringLiteral("IndiceZUZu"), QString::number(int(fBanco->TipoCobranca())));

    ini.escrever(QStringLiteral("CONTA"), QStringLiteral("Conta"), c->Conta());
    ini.escrever(QStringLiteral("CONTA"), QStringLiteral("DigitoConta"), c->ContaDigito);
    ini.escrever(QStringLiteral("CONTA"), QStringLiteral("Agencia"), c->Agencia());
    ini.escrever(QStringLiteral("CONTA"), QStringLiteral("DigitoAgencia"), c->AgenciaDigito);

    int n = 0;
    for (const auto& item : fListadeBoletos) {
        const TZUZuTitulo* t = item.get();
        // Numbering starts at 1 without gaps and each section gets a NumeroDocumento, as LerArqIni
        // stops at the first number that lacks one.
        const QString s = QStringLiteral("Titulo%1").arg(++n);
        auto w = [&](const char* chave, const QString& v) { ini.escrever(s, QString::fromLatin1(chave), v); };
        w("Sacado.Nome", t->Sacado.NomeSacado);
        w("Sacado.CNPJCPF", t->Sacado.CNPJCPF);
        w("Vencimento", FormatDate(t->Vencimento()));
        w("DataDocumento", FormatDate(t->DataDocumento));
        w("NumeroDocumento", t->NumeroDocumento);
        w("DataProcessamento", FormatDate(t->DataProcessamento));
        w("NossoNumero", t->NossoNumero());
        w("Carteira", t->Carteira());
        w("ValorDocumento", TextoDecimal(t->ValorDocumento));
        w("DataOcorrencia", FormatDate(t->DataOcorrencia));
        w("DataCredito", FormatDate(t->DataCredito));
        w("DataBaixa", FormatDate(t->DataBaixa()));
        w("DataMoraJuros", FormatDate(t->DataMoraJuros));
        w("ValorDespesaCobranca", TextoDecimal(t->ValorDespesaCobranca));
        w("ValorAbatimento", TextoDecimal(t->ValorAbatimento));
        w("ValorDesconto", TextoDecimal(t->ValorDesconto));
        w("ValorMoraJuros", TextoDecimal(t->ValorMoraJuros));
        w("ValorIOF", TextoDecimal(t->ValorIOF));
        w("ValorOutrasDespesas", TextoDecimal(t->ValorOutrasDespesas));
        w("ValorOutrosCreditos", TextoDecimal(t->ValorOutrosCreditos));
        w("ValorRecebido", TextoDecimal(t->ValorRecebido));
        w("SeuNumero", t->SeuNumero);
        w("CodTipoOcorrencia", TipoOcorrenciaNome(t->OcorrenciaOriginal.Tipo));
        w("DescricaoTipoOcorrencia", t->OcorrenciaOriginal.Descricao());
        // Reasons are numbered from 1, so the first entry becomes MotivoRejeicao1. A title without
        // reasons writes no such key.
        for (int i = 0; i < t->DescricaoMotivoRejeicaoComando.size(); ++i)
            ini.escrever(s, QStringLiteral("MotivoRejeicao%1").arg(i + 1), t->DescricaoMotivoRejeicaoComando.at(i));
    }

    const QByteArray bytes = ToCp1252(ini.texto());
    QString erro;
    // On failure the message carries the path on its second line and the reason reported in erro
    // on its third.
    if (!WritePrivateFile(arquivo, bytes, &erro))
        RaiseBoleto(QStringLiteral("Não foi possível gravar o arquivo:\r\n%1\r\n%2").arg(arquivo, erro));
}
