#include "bankslips/ZUZuBoleto.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include "bankslips/ZUZuBoletoFC.h"
#include "platform/ZUZuMail.h"
#include "platform/PrivateFile.h"

using namespace ZUZu;

// ---------------------------------------------------------------------------
// Occurrence

void TZUZuOcorrencia::LerCodigo(int codigo)
{
    Tipo = fTitulo->ZUZuBoleto()->Banco()->CodOcorrenciaToTipo(codigo);
    // A code the bank's table has no kind for is still an occurrence of the return, told as
    // unknown with its number, not a title without any occurrence.
    if (Tipo == toTipoOcorrenciaNenhum)
        Tipo = toRetornoOutrasOcorrencias;
    fCodigoLido = codigo;
}

bool TZUZuOcorrencia::CodigoDesconhecido() const
{
    if (fCodigoLido < 0 || Tipo != toRetornoOutrasOcorrencias)
        return false;
    // A table that lists the code itself as "other occurrences" gives it back.
    return StrToIntDef(fTitulo->ZUZuBoleto()->Banco()->TipoOCorrenciaToCod(Tipo), -1) != fCodigoLido;
}

QString TZUZuOcorrencia::CodigoBanco() const
{
    if (CodigoDesconhecido())
        return ZeroFill(fCodigoLido, 2);
    return fTitulo->ZUZuBoleto()->Banco()->TipoOCorrenciaToCod(Tipo);
}

QString TZUZuOcorrencia::Descricao() const
{
    if (CodigoDesconhecido())
        return QStringLiteral("%1-Ocorrência desconhecida (código não consta da tabela do banco)").arg(ZeroFill(fCodigoLido, 2));
    return fTitulo->ZUZuBoleto()->Banco()->TipoOcorrenciaToDescricao(Tipo);
}

// ---------------------------------------------------------------------------
// Title

// Today's date for the titles, read from the system clock once per day: a return file
// creates thousands of titles at once, and each reading of the local date costs a
// look at the time-zone file.
static QDate HojeDosTitulos()
{
    thread_local QDate hoje;
    thread_local qint64 inicioDoDia = 0;  // milliseconds since the epoch at which `hoje` starts
    thread_local qint64 fimDoDia = 0;  // and at which it ends
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    if (!hoje.isValid() || agora < inicioDoDia || agora >= fimDoDia) {
        hoje = QDate::currentDate();
        inicioDoDia = hoje.startOfDay().toMSecsSinceEpoch();
        fimDoDia = hoje.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    return hoje;
}

TZUZuTitulo::TZUZuTitulo(TZUZuBoleto* AOwner)
    : DataProcessamento(HojeDosTitulos()), OcorrenciaOriginal(this), fZUZuBoleto(AOwner)
{
    LocalPagamento = AOwner->Banco()->LocalPagamento();
    CaracTitulo = AOwner->Cedente()->CaracTitulo;
    CarteiraEnvio = AOwner->Cedente()->ResponEmissao != tbCliEmite ? tceBanco : tceCedente;
}

void TZUZuTitulo::DefinirLocalPagamento(const QString& daConta)
{
    if (!daConta.trimmed().isEmpty()) LocalPagamento = daConta;
}

void TZUZuTitulo::AtualizarDadosProtesto()
{
    if (!fVencimento.isValid())
        return;
    if (fDataProtesto.isValid()) {
        if (fTipoDiasProtesto == diUteis)
            fDiasDeProtesto = WorkingDaysBetween(fVencimento, fDataProtesto);
        else
            fDiasDeProtesto = DaysBetween(fVencimento, fDataProtesto);
    } else if (fDiasDeProtesto > 0) {
        if (fTipoDiasProtesto == diUteis)
            fDataProtesto = AddWorkingDays(fVencimento, fDiasDeProtesto);
        else
            fDataProtesto = fVencimento.addDays(fDiasDeProtesto);
    }
}

void TZUZuTitulo::setVencimento(const QDate& v)
{
    if (v == fVencimento)
        return;
    fVencimento = v;
    AtualizarDadosProtesto();
}

void TZUZuTitulo::setDataProtesto(const QDate& v)
{
    if (v == fDataProtesto)
        return;
    const QDate dataAntes = fDataProtesto;
    const int diasAntes = fDiasDeProtesto;
    fDataProtesto = fTipoDiasProtesto == diUteis ? NextWorkingDayIfWeekend(v) : v;
    fDiasDeProtesto = 0;
    AtualizarDadosProtesto();
    ConferirPrazoProtesto(dataAntes, diasAntes);
}

void TZUZuTitulo::setDiasDeProtesto(int v)
{
    if (v == fDiasDeProtesto)
        return;
    const QDate dataAntes = fDataProtesto;
    const int diasAntes = fDiasDeProtesto;
    fDiasDeProtesto = v;
    fDataProtesto = QDate();
    AtualizarDadosProtesto();
    ConferirPrazoProtesto(dataAntes, diasAntes);
}

void TZUZuTitulo::ConferirPrazoProtesto(const QDate& dataAntes, int diasAntes)
{
    // The remittance writes the days from the due date to the protest date, calendar days.
    int dias = fDiasDeProtesto;
    if (fVencimento.isValid() && fDataProtesto.isValid())
        dias = std::max(dias, int(fVencimento.daysTo(fDataProtesto)));
    try {
        ExigirPrazoProtesto(dias, fZUZuBoleto->Banco()->DiasMaximosProtesto());
    } catch (...) {
        fDataProtesto = dataAntes;
        fDiasDeProtesto = diasAntes;
        throw;
    }
}

void TZUZuTitulo::setDataBaixa(const QDate& v)
{
    // The remittance writes the days from the due date to the write-off date.
    if (v.isValid() && fVencimento.isValid() && v > fVencimento)
        ExigirPrazoBaixa(int(fVencimento.daysTo(v)), fZUZuBoleto->Banco()->DiasMaximosBaixa());
    fDataBaixa = v;
}

void TZUZuTitulo::ExigirPrazoBaixa(int dias, int maximo)
{
    if (maximo > 0 && dias > maximo)
        RaiseBoleto(QStringLiteral("Prazo de %1 dias para baixa/devolução: o banco aceita no máximo %2 dias.").arg(dias).arg(maximo));
}

void TZUZuTitulo::ExigirPrazoProtesto(int dias, int maximo)
{
    if (maximo > 0 && dias > maximo)
        RaiseBoleto(QStringLiteral("Prazo de %1 dias de protesto: o banco aceita no máximo %2 dias.").arg(dias).arg(maximo));
}

void TZUZuTitulo::setTipoDiasProtesto(TZUZuTipoDiasIntrucao v)
{
    if (v == fTipoDiasProtesto)
        return;
    fTipoDiasProtesto = v;
    if (fDiasDeProtesto > 0)
        fDataProtesto = QDate();
    AtualizarDadosProtesto();
}

namespace {
bool SoDigitos(const QString& v)
{
    return std::all_of(v.begin(), v.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A number with more digits than the bank's field cannot be stored in it without
// becoming another number (another agency, account or wallet in the files and the bar
// code): it is refused. Zeros on the left do not count; a field of no width (a layout
// that does not write it) takes any value.
bool Cabe(const QString& v, int tamanho)
{
    if (tamanho <= 0)
        return true;
    const QString t = v.trimmed();
    if (t.isEmpty() || !SoDigitos(t))
        return true;
    qsizetype zeros = 0;
    while (zeros < t.size() - 1 && t[zeros] == QLatin1Char('0'))
        ++zeros;
    return t.size() - zeros <= tamanho;
}

void ExigirQueCaiba(const QString& v, int tamanho, const QString& campo)
{
    if (!Cabe(v, tamanho))
        RaiseBoleto(QStringLiteral("%1 \"%2\" tem mais dígitos que o campo do banco: no máximo %3.")
                        .arg(campo, v.trimmed())
                        .arg(tamanho));
}
}  // namespace

void TZUZuTitulo::setNossoNumero(const QString& v)
{
    // A number read from a file is digits already: kept as it is.
    const QString digitos = SoDigitos(v) ? v : OnlyNumber(v);
    TZUZuBoleto* b = fZUZuBoleto;
    const int tamanho = b->Banco()->CalcularTamMaximoNossoNumero(fCarteira, digitos, b->Cedente()->Convenio);
    if (digitos.size() > tamanho)
        RaiseBoleto(QStringLiteral("Tamanho Máximo do Nosso Número é: ") + QString::number(tamanho));
    fNossoNumero = digitos.rightJustified(tamanho, QLatin1Char('0'));
}

void TZUZuTitulo::setCarteira(const QString& v)
{
    if (v == fCarteira)
        return;
    const int tamanho = fZUZuBoleto->Banco()->TamanhoCarteira();
    // A layout that does not write the wallet (no width) keeps it as typed; a return file's
    // wallet that does not fit the model's width is the bank's own, kept as the file says it.
    if (tamanho <= 0 || (fZUZuBoleto->LendoRetorno() && !Cabe(v, tamanho))) {
        fCarteira = v;
        return;
    }
    ExigirQueCaiba(v, tamanho, QStringLiteral("Carteira"));
    fCarteira = v;
    // Exactly as many digits as the bank's wallet has: already in its form.
    if (v.size() == tamanho && SoDigitos(v))
        return;
    int n = 0;
    if (StrToInt32(v, &n) && n > 0)
        fCarteira = PadLeft(QString::number(n), tamanho, QLatin1Char('0'));
}

void TZUZuTitulo::setCodigoMora(const QString& v)
{
    if (v == fCodigoMora)
        return;
    if (v.isEmpty() || !fZUZuBoleto->Banco()->CodigosMoraAceitos().contains(v))
        RaiseBoleto(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    fCodigoMora = v;
}

void TZUZuTitulo::setCodigoGeracao(const QString& v)
{
    if (v == fCodigoGeracao)
        return;
    if (v.isEmpty() || !fZUZuBoleto->Banco()->CodigosGeracaoAceitos().contains(v))
        RaiseBoleto(QStringLiteral("Código de Geração Inválido!"));
    fCodigoGeracao = v;
}

bool TZUZuTitulo::ImpressoEmCarne() const
{
    TZUZuBoletoFCClass* fc = fZUZuBoleto->ZUZuBoletoFC();
    return fc && fc->LayOut == lCarne;
}

void TZUZuTitulo::setParcela(int v)
{
    if (ImpressoEmCarne() && v > fTotalParcelas)
        RaiseBoleto(QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    fParcela = v;
}

void TZUZuTitulo::setTotalParcelas(int v)
{
    if (ImpressoEmCarne() && v < fParcela)
        RaiseBoleto(QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    fTotalParcelas = v;
}

// ---------------------------------------------------------------------------
// Title list

int TListadeBoletos::Add(TZUZuTitulo* titulo)
{
    fItens.emplace_back(titulo, Apagador{false});
    titulo->fIndiceNaLista = int(fItens.size()) - 1;
    return titulo->fIndiceNaLista;
}

int TListadeBoletos::IndiceDe(const TZUZuTitulo* titulo) const
{
    const int i = titulo ? titulo->fIndiceNaLista : -1;
    return i >= 0 && i < int(fItens.size()) && fItens[size_t(i)].get() == titulo ? i : -1;
}

void TListadeBoletos::Apagador::operator()(TZUZuTitulo* t) const
{
    if (doBloco)
        t->~TZUZuTitulo();
    else
        delete t;
}

TZUZuTitulo* TListadeBoletos::Criar(TZUZuBoleto* dono)
{
    if (fUsadosNoBloco == kTitulosPorBloco) {
        if (fBloco + 1 == int(fBlocos.size())) {
            void* bloco = ::operator new(sizeof(TZUZuTitulo) * kTitulosPorBloco, std::align_val_t(alignof(TZUZuTitulo)));
            try {
                fBlocos.push_back(bloco);
            } catch (...) {
                ::operator delete(bloco, std::align_val_t(alignof(TZUZuTitulo)));
                throw;
            }
        }
        ++fBloco;
        fUsadosNoBloco = 0;
    }
    void* lugar = static_cast<char*>(fBlocos[size_t(fBloco)]) + sizeof(TZUZuTitulo) * size_t(fUsadosNoBloco);
    auto* titulo = new (lugar) TZUZuTitulo(dono);  // a throwing constructor leaves the place free
    ++fUsadosNoBloco;
    try {
        fItens.emplace_back(titulo, Apagador{true});
    } catch (...) {
        titulo->~TZUZuTitulo();
        --fUsadosNoBloco;
        throw;
    }
    titulo->fIndiceNaLista = int(fItens.size()) - 1;
    return titulo;
}

void TListadeBoletos::Clear()
{
    fItens.clear();
    fBloco = -1;
    fUsadosNoBloco = kTitulosPorBloco;
}

TListadeBoletos::~TListadeBoletos()
{
    Clear();
    for (void* bloco : fBlocos)
        ::operator delete(bloco, std::align_val_t(alignof(TZUZuTitulo)));
}

TZUZuTitulo* TListadeBoletos::GetTitulo(int index) const
{
    if (index < 0 || index >= int(fItens.size()))
        RaiseBoleto(QStringLiteral("Índice da lista fora dos limites (%1)").arg(index));
    return fItens[size_t(index)].get();
}

// ---------------------------------------------------------------------------
// Payee

void TZUZuCedente::setCNPJCPF(const QString& v)
{
    if (v == fCNPJCPF)
        return;
    const QString digitos = OnlyNumber(v);
    if (digitos.isEmpty()) {
        fCNPJCPF.clear();
        return;
    }
    if (fTipoInscricao == pJuridica) {
        const QString cnpj = ZeroFill(digitos.right(14), 14);
        if (!CnpjValido(cnpj))
            RaiseBoleto(QStringLiteral("CNPJ inválido: %1").arg(v));
        fCNPJCPF = FormatarCNPJ(cnpj);
    } else if (fTipoInscricao == pFisica) {
        const QString cpf = ZeroFill(digitos.right(11), 11);
        if (!CpfValido(cpf))
            RaiseBoleto(QStringLiteral("CPF inválido: %1").arg(v));
        fCNPJCPF = FormatarCPF(cpf);
    } else {
        fCNPJCPF = digitos;
    }
}

static QString PadNumeroConta(const QString& v, int tamanho)
{
    int n = 0;
    if (StrToInt32(v, &n) && n != 0)
        return PadLeft(QString::number(n), tamanho, QLatin1Char('0'));
    return v;
}

void TZUZuCedente::setAgencia(const QString& v)
{
    if (v == fAgencia)
        return;
    const int tamanho = fZUZuBoleto->Banco()->TamanhoAgencia();
    if (fZUZuBoleto->LendoRetorno() && !Cabe(v, tamanho)) {
        fAgencia = v;
        return;
    }
    ExigirQueCaiba(v, tamanho, QStringLiteral("Agência"));
    fAgencia = PadNumeroConta(v, tamanho);
}

void TZUZuCedente::setConta(const QString& v)
{
    if (v == fConta)
        return;
    const int tamanho = fZUZuBoleto->Banco()->TamanhoConta();
    if (fZUZuBoleto->LendoRetorno() && !Cabe(v, tamanho)) {
        fConta = v;
        return;
    }
    ExigirQueCaiba(v, tamanho, QStringLiteral("Conta"));
    fConta = PadNumeroConta(v, tamanho);
}

// ---------------------------------------------------------------------------
// Component

TZUZuBoleto::TZUZuBoleto(QObject* AOwner) : QObject(AOwner)
{
    fBanco = std::make_unique<TZUZuBanco>(this);
    fCedente = std::make_unique<TZUZuCedente>(this);
}

TZUZuBoleto::~TZUZuBoleto()
{
    if (fZUZuBoletoFC)
        fZUZuBoletoFC->setZUZuBoleto(nullptr);
    fListadeBoletos.Clear();
    fCedente.reset();
    fBanco.reset();
}

TZUZuBoletoFCClass* TZUZuBoleto::ZUZuBoletoFC() const
{
    return fZUZuBoletoFC.data();
}

void TZUZuBoleto::setZUZuBoletoFC(TZUZuBoletoFCClass* AValue)
{
    if (AValue == fZUZuBoletoFC.data())
        return;
    TZUZuBoletoFCClass* anterior = fZUZuBoletoFC.data();
    fZUZuBoletoFC = AValue;
    if (anterior && anterior->ZUZuBoleto())
        anterior->setZUZuBoleto(nullptr);
    if (AValue)
        AValue->setZUZuBoleto(this);
}

TZUZuMail* TZUZuBoleto::MAIL() const
{
    return fMAIL.data();
}

void TZUZuBoleto::setMAIL(TZUZuMail* AValue)
{
    if (AValue == fMAIL.data())
        return;
    fMAIL = AValue;
}

TZUZuTitulo* TZUZuBoleto::CriarTituloNaLista()
{
    return fListadeBoletos.Criar(this);
}

// ---------------------------------------------------------------------------
// Remittance and return files

void TZUZuBoleto::ChecarDadosObrigatorios()
{
    const TZUZuTipoCobranca tipo = fBanco->TipoCobranca();
    if (fCedente->Nome.isEmpty())
        RaiseBoleto(QStringLiteral("Nome do cedente não informado"));
    if (fCedente->Conta().isEmpty())
        RaiseBoleto(QStringLiteral("Conta não informada"));
    if (fCedente->ContaDigito.isEmpty() && tipo != cobBanestes && tipo != cobBanese)
        RaiseBoleto(QStringLiteral("Dígito da conta não informado"));
    if (fCedente->Agencia().isEmpty())
        RaiseBoleto(QStringLiteral("Agência não informada"));
    if (fCedente->AgenciaDigito.isEmpty() && tipo != cobCaixaEconomica && tipo != cobCaixaSicob && tipo != cobItau
        && tipo != cobBanrisul && tipo != cobBanestes && tipo != cobBanese)
        RaiseBoleto(QStringLiteral("Dígito da agência não informado"));
}

QString TZUZuBoleto::GerarRemessa(int NumeroRemessa)
{
    if (fListadeBoletos.Count() == 0)
        RaiseBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();

    if (DirArqRemessa.isEmpty())
        RaiseBoleto(QStringLiteral("Diretório inválido:\r\n") + DirArqRemessa);
    if (!QFileInfo(DirArqRemessa).isDir())
        QDir().mkpath(DirArqRemessa);
    if (!QFileInfo(DirArqRemessa).isDir())
        RaiseBoleto(QStringLiteral("Diretório inválido:\r\n") + DirArqRemessa);

    const QString nomeArquivo = !NomeArqRemessa.isEmpty() ? DirArqRemessa + QLatin1Char('/') + NomeArqRemessa
                                                          : fBanco->CalcularNomeArquivoRemessa();

    QStringList linhas;
    int largura = 400;
    if (LayoutRemessa == c240) {
        largura = 240;
        linhas.append(fBanco->GerarRegistroHeader240(NumeroRemessa));
        for (const auto& titulo : fListadeBoletos)
            linhas.append(fBanco->GerarRegistroTransacao240(titulo.get()));
        linhas.append(fBanco->GerarRegistroTrailler240(linhas));
    } else {
        fBanco->GerarRegistroHeader400(NumeroRemessa, linhas);
        for (const auto& titulo : fListadeBoletos)
            fBanco->GerarRegistroTransacao400(titulo.get(), linhas);
        fBanco->GerarRegistroTrailler400(linhas);
    }

    // A bank file is made of records of one width: a line of another width would be
    // refused by the bank (or, worse, read with shifted fields), so it is never written.
    QByteArray conteudo;
    conteudo.reserve(qsizetype(linhas.size()) * 2 * (largura + 2));
    int numeroLinha = 0;
    for (const QString& item : std::as_const(linhas)) {
        qsizetype inicio = 0;
        for (;;) {
            const qsizetype fim = item.indexOf(QStringLiteral("\r\n"), inicio);
            const QStringView registro = QStringView(item).mid(inicio, (fim < 0 ? item.size() : fim) - inicio);
            ++numeroLinha;
            const int esperada = fBanco->BancoClass()->LarguraRegistroRemessa(numeroLinha, largura);
            if (registro.size() != esperada)
                RaiseBoleto(QStringLiteral("Registro %1 da remessa com %2 caracteres; o layout CNAB%3 exige %4.\r\n"
                                           "O arquivo não foi gravado.")
                                .arg(numeroLinha).arg(registro.size()).arg(largura).arg(esperada));
            if (!AppendCp1252(conteudo, registro))
                RaiseBoleto(QStringLiteral("Registro %1 da remessa contém um caractere de controle.\r\n"
                                           "O arquivo não foi gravado.").arg(numeroLinha));
            conteudo += "\r\n";
            if (fim < 0)
                break;
            inicio = fim + 2;
        }
    }

    QString erro;
    if (!WritePrivateFile(nomeArquivo, conteudo, &erro))
        RaiseBoleto(QStringLiteral("Não foi possível gravar o arquivo de remessa:\r\n%1\r\n%2").arg(nomeArquivo, erro));
    return nomeArquivo;
}

// The lines of a return file, without their ends (CR LF, CR or LF) and without an
// empty line after the last end. A file without a byte-order mark is Windows-1252 and
// is cut and decoded line by line in one pass, so that a long file is not copied once
// per kind of line end; a file with a mark is decoded first.
static QStringList LinhasDoRetorno(const QByteArray& bytes)
{
    QStringList linhas;
    const bool comMarca = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (comMarca) {
        QString texto = DecodeText(bytes);
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        linhas = texto.split(QLatin1Char('\n'));
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        return linhas;
    }
    const char* const dados = bytes.constData();
    const qsizetype tamanho = bytes.size();
    linhas.reserve(tamanho / 242 + 2);
    // Bytes 0x80 to 0x9F are where the code page differs from Latin-1; without them
    // every line is Latin-1.
    // A byte is one of them when its top three bits are 100; eight bytes are looked at a
    // time (bits 6 and 5 of each byte are shifted onto its bit 7).
    bool diferentes = false;
    qsizetype i = 0;
    for (; i + 8 <= tamanho && !diferentes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, dados + i, sizeof w);
        diferentes = (w & ~(w << 1) & ~(w << 2) & 0x8080808080808080ULL) != 0;
    }
    for (; i < tamanho && !diferentes; ++i)
        diferentes = (static_cast<unsigned char>(dados[i]) & 0xE0) == 0x80;
    // The file is decoded in pieces of some 32 KB (one character per byte in both code
    // pages) and the lines of a piece share its text: a line holds a reference to it, not a
    // copy, and its end in the text is overwritten with a null so that each line ends as a
    // string ends. Anything that changes a line gets a copy of its own.
    constexpr qsizetype kPedaco = 32 * 1024;
    QString pedaco;
    qsizetype pedacoInicio = 0, pedacoFim = -1;
    auto decodifica = [dados, diferentes](qsizetype inicio, qsizetype fim) {
        return diferentes ? FromCp1252(QByteArray(dados + inicio, fim - inicio))
                          : QString::fromLatin1(dados + inicio, fim - inicio);
    };
    auto corta = [&](qsizetype inicio, qsizetype fim) {
        if (inicio < pedacoInicio || fim > pedacoFim) {
            pedacoInicio = inicio;
            pedacoFim = qMin(tamanho, qMax(fim + 1, inicio + kPedaco));
            pedaco = decodifica(pedacoInicio, pedacoFim);
            if (pedaco.size() != pedacoFim - pedacoInicio)
                pedacoFim = -1;  // not one character per byte: lines of their own
        }
        if (pedacoFim < 0) {
            linhas.append(decodifica(inicio, fim));
            return;
        }
        QStringPrivate& dono = pedaco.data_ptr();
        char16_t* const texto = dono.data();
        if (fim < pedacoFim)
            texto[fim - pedacoInicio] = u'\0';
        dono.d_ptr()->ref();
        linhas.append(QString(QStringPrivate(dono.d_ptr(), texto + (inicio - pedacoInicio), fim - inicio)));
    };
    // The next CR and the next LF, each found by a search of its own.
    auto proximo = [dados, tamanho](char c, qsizetype de) {
        const void* p = de < tamanho ? std::memchr(dados + de, c, size_t(tamanho - de)) : nullptr;
        return p ? qsizetype(static_cast<const char*>(p) - dados) : tamanho;
    };
    qsizetype cr = proximo('\r', 0);
    qsizetype lf = proximo('\n', 0);
    qsizetype inicio = 0;
    while (inicio < tamanho) {
        if (cr < inicio)
            cr = proximo('\r', inicio);
        if (lf < inicio)
            lf = proximo('\n', inicio);
        const qsizetype fim = qMin(cr, lf);
        if (fim >= tamanho)
            break;
        corta(inicio, fim);
        inicio = fim + 1;
        if (fim == cr && lf == fim + 1)
            inicio = lf + 1;  // CR LF is one line end
    }
    if (inicio < tamanho)
        corta(inicio, tamanho);
    return linhas;
}

// Every record of a return file has the length of its layout: a line cut short would be read
// with its missing positions as blanks and zeros (an amount of 149,00 as 1,49, a settlement
// with nothing received), so the file is refused, naming the line. Empty lines after the
// last record are not records.
static void ExigirLinhasCompletas(const QStringList& linhas, int tamanho)
{
    qsizetype fim = linhas.size();
    while (fim > 0 && linhas[fim - 1].isEmpty())
        --fim;
    for (qsizetype i = 0; i < fim; ++i)
        if (linhas[i].size() < tamanho)
            RaiseBoleto(QStringLiteral("Arquivo de retorno incompleto: a linha %1 tem %2 caracteres, e os registros "
                                       "deste arquivo têm %3. O arquivo não foi lido.")
                            .arg(i + 1)
                            .arg(linhas[i].size())
                            .arg(tamanho));
}

void TZUZuBoleto::LerRetorno(QIODevice* AStream)
{
    fListadeBoletos.Clear();

    QString caminho;
    QByteArray bytes;
    if (AStream) {
        if (!AStream->isOpen())
            AStream->open(QIODevice::ReadOnly);
        AStream->seek(0);
        // A buffer in memory is read as it is held (shared, not copied).
        if (auto* buffer = qobject_cast<QBuffer*>(AStream)) {
            bytes = buffer->data();
            buffer->seek(buffer->size());
        } else {
            bytes = AStream->readAll();
        }
    } else {
        if (NomeArqRetorno.isEmpty())
            RaiseBoleto(QStringLiteral("NomeArqRetorno deve ser informado."));
        if (QFileInfo(NomeArqRetorno).isFile()) {
            caminho = NomeArqRetorno;
        } else {
            QString dir = DirArqRetorno;
            if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
                dir += QLatin1Char('/');
            caminho = dir + NomeArqRetorno;
        }
        QFile f(caminho);
        if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
            RaiseBoleto(QStringLiteral("Arquivo não encontrado:\r\n") + caminho);
        bytes = f.readAll();
    }

    QStringList linhas = LinhasDoRetorno(bytes);
    // The lines hold their decoded text: the file's bytes are not kept while the layout reads.
    bytes = QByteArray();

    if (linhas.isEmpty())
        RaiseBoleto(QStringLiteral("O Arquivo de Retorno:\r\n") + caminho
                    + QStringLiteral("\r\nestá vazio.\r\n Não há dados para processar"));

    const QString& primeira = linhas.first();
    QString codigoBanco;
    if (primeira.size() == 240) {
        if (primeira.mid(142, 1) != QLatin1String("2"))
            RaiseBoleto(caminho + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240"));
        codigoBanco = primeira.left(3);
        LayoutRemessa = c240;
    } else if (primeira.size() == 400) {
        if (primeira.left(9) != QLatin1String("02RETORNO"))
            RaiseBoleto(caminho + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400"));
        codigoBanco = primeira.mid(76, 3);
        LayoutRemessa = c400;
    } else {
        RaiseBoleto(caminho + QStringLiteral("\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"));
    }

    // Another number of the payee's own bank (Santander writes 033 or 353) is the same bank.
    const auto outroNumeroDoBanco = [&] {
        try {
            return GetTipoCobranca(StrToIntDef(codigoBanco, -1)) == fBanco->TipoCobranca();
        } catch (const EZUZuBoletoException&) {
            return false;
        }
    };
    if (codigoBanco != ZeroFill(fBanco->Numero(), 3) && codigoBanco != ZeroFill(fBanco->NumeroCorrespondente(), 3)
        && !outroNumeroDoBanco()) {
        if (!LeCedenteRetorno)
            RaiseBoleto(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
        fBanco->setTipoCobranca(GetTipoCobranca(StrToIntStrict(codigoBanco)));
    }

    ExigirLinhasCompletas(linhas, LayoutRemessa == c240 ? 240 : 400);

    struct Lendo {
        bool& b;
        ~Lendo() { b = false; }
    } lendo{fLendoRetorno};
    fLendoRetorno = true;
    if (LayoutRemessa == c240)
        fBanco->LerRetorno240(linhas);
    else
        fBanco->LerRetorno400(linhas);
}

TZUZuTipoCobranca TZUZuBoleto::GetTipoCobranca(int NumeroBanco) const
{
    switch (NumeroBanco) {
    case 1: return cobBancoDoBrasil;
    case 3: return cobBancoDaAmazonia;
    case 4: return cobBancoDoNordeste;
    case 8:
    case 33:
    case 353: return cobSantander;
    case 21: return cobBanestes;
    case 41: return cobBanrisul;
    case 47: return cobBanese;
    case 70: return cobBRB;
    case 85: return cobBancoCECRED;
    case 91: return cobUnicredRS;
    case 97: return cobCrediSIS;
    case 99: return cobUniprime;
    case 104: return cobCaixaEconomica;
    case 136: return cobUnicredES;
    case 237: return cobBradesco;
    case 341: return cobItau;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 422: return cobSafraBradesco;
    case 748: return cobSicred;
    case 756: return cobBancoob;
    default:
        RaiseBoleto(QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: ")
                    + QString::number(NumeroBanco));
    }
}

TZUZuOcorrenciasRemessa TZUZuBoleto::GetOcorrenciasRemessa() const
{
    TZUZuOcorrenciasRemessa r;
    for (int i = toRemessaRegistrar; i <= toRemessaAlterarDevolucaoProtesto; ++i) {
        const auto tipo = TZUZuTipoOcorrencia(i);
        r.push_back({tipo, TipoOcorrenciaDescricaoPadrao(tipo)});
    }
    return r;
}

// ---------------------------------------------------------------------------
// Printing

void TZUZuBoleto::ExigirImpressora() const
{
    if (!fZUZuBoletoFC)
        RaiseBoleto(QStringLiteral("Nenhum componente \"ZUZuBoletoFC\" associado"));
}

void TZUZuBoleto::Imprimir()
{
    ExigirImpressora();
    if (fBanco->Numero() == 0)
        RaiseBoleto(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ChecarDadosObrigatorios();
    fZUZuBoletoFC->Imprimir();
}

void TZUZuBoleto::GerarPDF()
{
    ExigirImpressora();
    ChecarDadosObrigatorios();
    fZUZuBoletoFC->GerarPDF();
}

void TZUZuBoleto::GerarHTML()
{
    ExigirImpressora();
    ChecarDadosObrigatorios();
    fZUZuBoletoFC->GerarHTML();
}

void TZUZuBoleto::GerarJPG()
{
    ExigirImpressora();
    ChecarDadosObrigatorios();
    fZUZuBoletoFC->GerarJPG();
}

static QStringList SepararEnderecos(const QString& sPara)
{
    const QChar sep = sPara.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    QStringList partes;
    QString atual;
    bool aspas = false;
    for (QChar c : sPara) {
        if (c == QLatin1Char('"')) {
            aspas = !aspas;
        } else if (c == sep && !aspas) {
            partes << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    partes << atual.trimmed();
    partes.removeAll(QString());
    return partes;
}

void TZUZuBoleto::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                              bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos)
{
    if (!fMAIL)
        RaiseBoleto(QStringLiteral("Componente ZUZuMail não associado"));
    TZUZuMail* mail = fMAIL.data();
    mail->Clear();
    for (const QString& endereco : SepararEnderecos(sPara))
        mail->AddAddress(endereco, QString());
    mail->setSubject(sAssunto);
    if (sMensagem) {
        mail->setBody(*sMensagem);
        mail->setAltBody(StripHtml(sMensagem->join(QStringLiteral("\r\n"))));
    }
    mail->ClearAttachments();

    ExigirImpressora();
    TZUZuBoletoFCClass* fc = fZUZuBoletoFC.data();
    if (fc->NomeArquivoArmazenado().isEmpty())
        fc->setNomeArquivo(QDir(TZUZuBoletoFCClass::PastaPrograma())
                               .filePath(EnviaPDF ? QStringLiteral("boleto.pdf") : QStringLiteral("boleto.html")));
    if (EnviaPDF)
        GerarPDF();
    else
        GerarHTML();
    const QString arquivo = fc->NomeArquivo();
    mail->AddAttachment(arquivo, QFileInfo(arquivo).fileName(), adInline);

    if (sCC)
        for (const QString& cc : *sCC)
            mail->AddCC(cc, QString());
    if (Anexos)
        for (const QString& anexo : *Anexos)
            mail->AddAttachment(anexo);
    mail->Send();
}

void TZUZuBoleto::AdicionarMensagensPadroes(TZUZuTitulo* T, QStringList& AStringList) const
{
    if (!ImprimirMensagemPadrao || !T)
        return;

    if (T->DataProtesto().isValid()) {
        if (T->TipoDiasProtesto() == diCorridos)
            AStringList << QStringLiteral("Protestar em %1 dias corridos após o vencimento")
                               .arg(DaysBetween(T->Vencimento(), T->DataProtesto()));
        else
            AStringList << QStringLiteral("Protestar no %1º dia útil após o vencimento")
                               .arg(T->DiasDeProtesto() < 2 ? 1 : T->DiasDeProtesto());
    }

    if (!T->ValorAbatimento.isZero()) {
        if (T->DataAbatimento.isValid())
            AStringList << QStringLiteral("Conceder abatimento de ") + FormatMoney(T->ValorAbatimento)
                               + QStringLiteral(" para pagamento ate ") + FormatDate(T->DataAbatimento);
        else
            AStringList << QStringLiteral("Conceder abatimento de ") + FormatMoney(T->ValorAbatimento);
    }

    auto desconto = [&AStringList](const Money& valor, const QDate& data) {
        if (valor.isZero())
            return;
        if (data.isValid())
            AStringList << QStringLiteral("Conceder desconto de ") + FormatMoney(valor)
                               + QStringLiteral(" para pagamento até ") + FormatDate(data);
        else
            AStringList << QStringLiteral("Conceder desconto de ") + FormatMoney(valor)
                               + QStringLiteral(" por dia de antecipaçao");
    };
    desconto(T->ValorDesconto, T->DataDesconto);
    desconto(T->ValorDesconto2, T->DataDesconto2);

    // A start date equal to the due date is written as the day after it.

    if (!T->ValorMoraJuros.isZero()) {
        QString taxa;
        if (T->CodigoMora() == QLatin1String("2") || T->CodigoMora() == QLatin1String("B"))
            taxa = FormatDecimal(T->ValorMoraJuros.toDouble()) + QStringLiteral("% ao mês");
        else
            taxa = FormatMoney(T->ValorMoraJuros) + QStringLiteral(" por dia");
        if (T->DataMoraJuros.isValid())
            AStringList << QStringLiteral("Cobrar juros de ") + taxa
                               + QStringLiteral(" de atraso para pagamento a partir de ")
                               + FormatDate(T->InicioJuros());
        else
            AStringList << QStringLiteral("Cobrar juros de ") + taxa + QStringLiteral(" de atraso");
    }

    // A fine dated on the due date is charged from the day after, as interest is.
    auto aPartirDe = [T](const QDate& d) { return d == T->Vencimento() ? d.addDays(1) : d; };
    if (T->PercentualMulta != 0) {
        const Money multa = T->MultaValorFixo
            ? Money::fromDouble(T->PercentualMulta)
            : T->ValorDocumento.percent(Money::fromDouble(T->PercentualMulta), Rounding::HalfAwayFromZero);
        if (T->DataMulta.isValid())
            AStringList << QStringLiteral("Cobrar Multa de ") + FormatMoney(multa) + QStringLiteral(" a partir ")
                               + FormatDate(aPartirDe(T->DataMulta));
        else
            AStringList << QStringLiteral("Cobrar Multa de ") + FormatMoney(multa)
                               + QStringLiteral(" após o vencimento.");
    }

    if (T->DataLimitePagto.isValid()) {
        if (T->Vencimento().isValid() && T->DataLimitePagto > T->Vencimento())
            AStringList << QStringLiteral("Não Receber após %1 dias")
                               .arg(DaysBetween(T->Vencimento(), T->DataLimitePagto));
        else
            AStringList << QStringLiteral("Não Receber após o Vencimento");
    }
}
