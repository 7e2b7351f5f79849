// Reads a Caixa CNAB 240 return (segments T and U; 10,000 titles unless a size is given
// as the argument) through the bank-slip model, LerRetorno, and compares it with the
// plainest program that reads the same file (the floor): the bytes split into lines, the
// same fields of every T and U segment cut at their positions into plain structures,
// every text the model keeps decoded from the file's code page into a text of its own
// (trimmed where the model trims), integers, dates checked as dates, amounts in cents.
// Prints the titles per second of both, their ratio and the memory the model's titles
// hold; the two sides must read the same titles, texts, amounts and dates.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QCoreApplication>

#include "bankslips/ZUZuBoleto.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

namespace {

int kTitulos = 10000;

// A line of `largura` blanks with the texts written at their 1-based positions.
std::string Linha(int largura, std::initializer_list<std::pair<int, std::string>> campos)
{
    std::string l(size_t(largura), ' ');
    for (const auto& [pos, texto] : campos)
        l.replace(size_t(pos - 1), texto.size(), texto);
    return l;
}

std::string Zeros(long long v, int largura)
{
    std::string s = std::to_string(v);
    return std::string(size_t(std::max(0, largura - int(s.size()))), '0') + s;
}

std::string Data8(int i)
{
    const int dia = 1 + i % 28, mes = 1 + i % 12;
    return Zeros(dia, 2) + Zeros(mes, 2) + "2027";
}

QByteArray ArquivoRetorno()
{
    std::string texto;
    texto.reserve(size_t(kTitulos) * 2 * 242 + 1000);
    auto adiciona = [&texto](const std::string& l) { texto += l; texto += "\r\n"; };
    adiciona(Linha(240, {{1, "10400000"}, {53, "01234"}, {59, "12345"}, {64, "6"}, {73, "BUFFET ALEGRIA"}, {143, "2"},
                         {158, "000321"}}));
    adiciona(Linha(240, {{1, "10400011R"}, {18, "2"}, {19, "011222333000181"}, {192, "15122026"}, {200, "17122026"}}));
    // The record number of the batch has five digits: counted modulo 100,000, so that a
    // file of more than 49,999 titles keeps every later field at its place.
    int registro = 0;
    for (int i = 1; i <= kTitulos; ++i) {
        const std::string venc = Data8(i);
        adiciona(Linha(240, {{1, "1040001300000T"}, {9, Zeros(++registro % 100000, 5)}, {16, i % 10 == 0 ? "03" : "06"},
                             {40, "14"}, {42, Zeros(i, 15)}, {59, "NF" + std::to_string(i)},
                             {74, venc.substr(0, 4) + "20" + venc.substr(6, 2)}, {82, Zeros(10000 + i, 15)},
                             {97, "00000123"}, {106, "SEU" + std::to_string(i)},
                             {149, "CLIENTE NUMERO " + std::to_string(i)}, {199, Zeros(250, 15)},
                             {214, i % 10 == 0 ? "08" : "0301"}}));
        adiciona(Linha(240, {{1, "1040001300000U"}, {9, Zeros(++registro % 100000, 5)}, {18, Zeros(i % 100, 15)},
                             {33, Zeros(0, 15)}, {48, Zeros(0, 15)}, {63, Zeros(0, 15)}, {78, Zeros(10000 + i, 15)},
                             {93, Zeros(9900 + i, 15)}, {108, Zeros(0, 15)}, {123, Zeros(0, 15)},
                             {138, Data8(i + 3) + Data8(i + 4)}}));
    }
    adiciona(Linha(240, {{1, "10400015"}}));
    adiciona(Linha(240, {{1, "10499999"}}));
    return QByteArray::fromStdString(texto);
}

// ---- the floor ----

struct DataPlana {
    int ano = 0, mes = 0, dia = 0;  // all zero for no date
};

struct TituloPlano {
    QString seuNumero, documento, nome, nossoNumero, carteira, liquidacao, agencia;
    int ocorrencia = 0, motivo = 0, banco = 0;
    DataPlana vencimento, dataOcorrencia, dataCredito;
    long long valor = 0, despesa = 0, juros = 0, desconto = 0, abatimento = 0, iof = 0, pago = 0, recebido = 0,
              outrasDespesas = 0, outrosCreditos = 0;
};

const char* Pos(const char* linha, int pos)
{
    return linha + pos - 1;
}

long long NumeroPlano(const char* p, int len, bool* ok = nullptr)
{
    long long v = 0;
    bool digitos = len > 0;
    for (int i = 0; i < len; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            digitos = false;
            break;
        }
        v = v * 10 + (p[i] - '0');
    }
    if (ok)
        *ok = digitos;
    return digitos ? v : 0;
}

// Windows-1252 characters 0x80-0x9F (the replacement character where it has none);
// every other byte is the character of the same number.
constexpr char16_t kAlto[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The text of `len` bytes of the file at `p`, decoded from the code page.
QString Texto(const char* p, int len)
{
    QString s(len, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (int i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        d[i] = c >= 0x80 && c < 0xA0 ? kAlto[c - 0x80] : char16_t(c);
    }
    return s;
}

// The same, without the blanks around it.
QString Aparado(const char* p, int len)
{
    int a = 0, b = len;
    while (a < b && p[a] == ' ')
        ++a;
    while (b > a && p[b - 1] == ' ')
        --b;
    return Texto(p + a, b - a);
}

DataPlana DataPlanaDe(const char* dia, const char* mes, const char* ano, int digitosAno)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    DataPlana d{int(NumeroPlano(ano, digitosAno)), int(NumeroPlano(mes, 2)), int(NumeroPlano(dia, 2))};
    if (digitosAno == 2)
        d.ano += d.ano < 50 ? 2000 : 1900;
    const bool bissexto = (d.ano % 4 == 0 && d.ano % 100 != 0) || d.ano % 400 == 0;
    if (d.mes < 1 || d.mes > 12 || d.dia < 1 || d.dia > dias[d.mes - 1] + (d.mes == 2 && bissexto ? 1 : 0))
        return {};
    return d;
}

std::vector<TituloPlano> LePiso(const QByteArray& bytes)
{
    std::vector<const char*> linhas;
    linhas.reserve(size_t(kTitulos) * 2 + 4);
    const char* p = bytes.constData();
    const char* fim = p + bytes.size();
    while (p < fim) {
        linhas.push_back(p);
        const char* q = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
        p = q ? q + 1 : fim;
    }
    std::vector<TituloPlano> titulos;
    titulos.reserve(size_t(kTitulos));
    if (linhas.size() < 3 || NumeroPlano(linhas[0], 3) != 104)
        return titulos;
    TituloPlano* t = nullptr;
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const char* l = linhas[i];
        const char segmento = *Pos(l, 14);
        if (segmento == 'T') {
            titulos.emplace_back();
            t = &titulos.back();
            t->seuNumero = Aparado(Pos(l, 106), 25);
            t->documento = Texto(Pos(l, 59), 11);
            t->ocorrencia = int(NumeroPlano(Pos(l, 16), 2));
            t->nome = Texto(Pos(l, 149), 40);
            t->vencimento = DataPlanaDe(Pos(l, 74), Pos(l, 76), Pos(l, 80), 2);
            t->valor = NumeroPlano(Pos(l, 82), 15);
            t->despesa = NumeroPlano(Pos(l, 199), 15);
            t->nossoNumero = Texto(Pos(l, 42), 15);
            t->carteira = Texto(Pos(l, 40), 2);
            if (t->ocorrencia == 6) {
                t->liquidacao = Texto(Pos(l, 214), 2);
            } else if (t->ocorrencia == 3) {
                t->motivo = int(NumeroPlano(Pos(l, 214), 2));
            }
            bool ok = false;
            const long long banco = NumeroPlano(Pos(l, 97), 3, &ok);
            t->banco = !ok ? -1 : banco == 0 ? 104 : int(banco);
            t->agencia = Texto(Pos(l, 100), 5);
        } else if (segmento == 'U' && t) {
            if (NumeroPlano(Pos(l, 138), 6) != 0)
                t->dataOcorrencia = DataPlanaDe(Pos(l, 138), Pos(l, 140), Pos(l, 142), 4);
            if (NumeroPlano(Pos(l, 146), 6) != 0)
                t->dataCredito = DataPlanaDe(Pos(l, 146), Pos(l, 148), Pos(l, 150), 4);
            t->juros = NumeroPlano(Pos(l, 18), 15);
            t->desconto = NumeroPlano(Pos(l, 33), 15);
            t->abatimento = NumeroPlano(Pos(l, 48), 15);
            t->iof = NumeroPlano(Pos(l, 63), 15);
            t->pago = NumeroPlano(Pos(l, 78), 15);
            t->recebido = NumeroPlano(Pos(l, 93), 15);
            t->outrasDespesas = NumeroPlano(Pos(l, 108), 15);
            t->outrosCreditos = NumeroPlano(Pos(l, 123), 15);
        }
    }
    return titulos;
}

// What both sides must agree on: titles, the sums of their amounts and of their dates,
// and every text of every title.
struct Conferencia {
    long long titulos = 0, valores = 0, datas = 0, motivos = 0;
    bool operator==(const Conferencia&) const = default;
};

long long DiaPlano(const DataPlana& d)
{
    return d.ano * 10000LL + d.mes * 100 + d.dia;
}

long long DiaModelo(const QDate& d)
{
    return d.isValid() ? d.year() * 10000LL + d.month() * 100 + d.day() : 0;
}

bool MesmosTextos(const TZUZuTitulo& m, const TituloPlano& p)
{
    return m.SeuNumero == p.seuNumero && m.NumeroDocumento == p.documento && m.Sacado.NomeSacado == p.nome
        && m.NossoNumero().toLongLong() == p.nossoNumero.toLongLong() && m.Carteira() == p.carteira
        && m.CodigoLiquidacao == p.liquidacao && m.Liquidacao.Agencia == p.agencia;
}

// Bytes the program holds in the heap now.
long long EmUso()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kTitulos = std::max(1, std::atoi(argv[1]));
    const QByteArray bytes = ArquivoRetorno();

    auto prepara = [](TZUZuBoleto& boleto) {
        boleto.Banco()->setTipoCobranca(cobCaixaEconomica);
        TZUZuCedente* c = boleto.Cedente();
        c->Nome = QStringLiteral("Buffet Alegria");
        c->setTipoInscricao(pJuridica);
        c->setCNPJCPF(QStringLiteral("11222333000181"));
        c->setAgencia(QStringLiteral("1234"));
        c->CodigoCedente = QStringLiteral("123456");
        boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    };
    auto le = [&bytes](TZUZuBoleto& boleto) {
        QByteArray copia = bytes;
        QBuffer buffer(&copia);
        boleto.LerRetorno(&buffer);
    };

    // The memory the titles of one reading hold, read by a component of its own.
    long long memoria = 0;
    {
        TZUZuBoleto novo;
        prepara(novo);
        malloc_trim(0);
        const long long antes = EmUso();
        le(novo);
        memoria = EmUso() - antes;
    }

    TZUZuBoleto boleto;
    prepara(boleto);

    const int rodadas = kTitulos > 100000 ? 3 : 15;
    const double modelo = MelhorTempoMs(rodadas, [&] { le(boleto); });
    std::vector<TituloPlano> planos;
    const double piso = MelhorTempoMs(rodadas, [&] { planos = LePiso(bytes); });

    Conferencia m, p;
    for (const auto& t : boleto.ListadeBoletos()) {
        ++m.titulos;
        m.valores += ZUZu::ToCents(t->ValorDocumento) + ZUZu::ToCents(t->ValorRecebido) + ZUZu::ToCents(t->ValorPago)
            + ZUZu::ToCents(t->ValorMoraJuros) + ZUZu::ToCents(t->ValorDespesaCobranca) + t->NossoNumero().toLongLong()
            + t->Liquidacao.Banco;
        m.datas += DiaModelo(t->Vencimento()) + DiaModelo(t->DataOcorrencia) + DiaModelo(t->DataCredito);
        m.motivos += t->MotivoRejeicaoComando.size() + t->CodigoLiquidacao.toInt();
    }
    for (const TituloPlano& t : planos) {
        ++p.titulos;
        p.valores += t.valor + t.recebido + t.pago + t.juros + t.despesa + t.nossoNumero.toLongLong() + t.banco;
        p.datas += DiaPlano(t.vencimento) + DiaPlano(t.dataOcorrencia) + DiaPlano(t.dataCredito);
        p.motivos += (t.motivo != 0 ? 1 : 0) + t.liquidacao.toInt();
    }
    bool textos = boleto.ListadeBoletos().Count() == int(planos.size());
    for (int i = 0; textos && i < int(planos.size()); ++i)
        textos = MesmosTextos(*boleto.ListadeBoletos()[i], planos[size_t(i)]);
    const bool iguais = m == p && textos && m.titulos == kTitulos;

    std::printf("CNAB 240 Caixa, %d titulos, %lld bytes (leituras iguais: %s)\n", kTitulos,
                static_cast<long long>(bytes.size()), iguais ? "sim" : "NAO");
    std::printf("LerRetorno pelo modelo:   %10.0f titulos/s (%.1f ms)\n", kTitulos / (modelo / 1000), modelo);
    std::printf("recorte simples (piso):   %10.0f titulos/s (%.1f ms)\n", kTitulos / (piso / 1000), piso);
    std::printf("razao LerRetorno / piso:  %10.1fx\n", modelo / piso);
    LinhaDaRazao("LerRetorno / piso", modelo / piso);
    struct rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("memoria dos titulos lidos: %9.0f bytes por titulo (pico do programa: %ld MB)\n",
                double(memoria) / kTitulos, uso.ru_maxrss / 1024);
    return iguais ? 0 : 1;
}
