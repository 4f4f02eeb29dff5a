/* The floor of korvex-cli export: a plain C reader of a record file (.rec) that writes the same
 * CSV bytes (header row, HH:MM:SS with 24 hours added past each midnight, the sub-second byte,
 * each used slot's value in tenths, empty for the no-value mark, CR LF) with stdio and nothing
 * else: no bounds kept beyond the file's own layout, no temporary file, no error messages.
 * export_floor FILE.rec OUT.csv */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *put_unsigned(char *at, unsigned v) {
    char d[10];
    int n = 0;
    do {
        d[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (n) *at++ = d[--n];
    return at;
}

static char *put2(char *at, unsigned v) {
    if (v >= 100) return put_unsigned(at, v);
    *at++ = (char)('0' + v / 10);
    *at++ = (char)('0' + v % 10);
    return at;
}

int main(int argc, char **argv) {
    if (argc != 3) return 2;
    FILE *in = fopen(argv[1], "rb");
    FILE *out = fopen(argv[2], "wb");
    if (!in || !out) return 1;
    unsigned char header[12];
    if (fread(header, 1, 12, in) != 12) return 1;
    int used[10], count = 0;
    fputs("time,sub-second", out);
    for (int i = 0; i < 10; ++i)
        if (header[i]) {
            used[count++] = i;
            fprintf(out, ",station %d", header[i]);
        }
    fputs("\r\n", out);
    static unsigned char records[4096 * 25];
    static char text[4096 * 100];
    int day = 0, previous = -1;
    size_t got;
    while ((got = fread(records, 25, 4096, in)) > 0) {
        char *at = text;
        for (size_t r = 0; r < got; ++r) {
            const unsigned char *rec = records + r * 25;
            const int second = (rec[20] * 60 + rec[21]) * 60 + rec[22];
            if (previous >= 0 && previous - second > 12 * 60 * 60) ++day;
            previous = second;
            at = put2(at, rec[20] + 24u * (unsigned)day);
            *at++ = ':';
            at = put2(at, rec[21]);
            *at++ = ':';
            at = put2(at, rec[22]);
            *at++ = ',';
            at = put_unsigned(at, rec[23]);
            for (int k = 0; k < count; ++k) {
                const int i = used[k];
                const unsigned word = (unsigned)rec[2 * i] << 8 | rec[2 * i + 1];
                *at++ = ',';
                if (word == 0x80A5) continue;
                int v = word >= 0x8000 ? (int)word - 0x10000 : (int)word;
                if (v < 0) {
                    *at++ = '-';
                    v = -v;
                }
                at = put_unsigned(at, (unsigned)v / 10);
                *at++ = '.';
                *at++ = (char)('0' + v % 10);
            }
            *at++ = '\r';
            *at++ = '\n';
        }
        fwrite(text, 1, (size_t)(at - text), out);
    }
    fclose(in);
    return fclose(out) == 0 ? 0 : 1;
}
