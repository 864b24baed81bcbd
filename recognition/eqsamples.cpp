// Writes what the equation classifier is trained from, and packs the trained model as
// the engine's alphabet knowledge resource.
//   kova-eqsamples samples <file> [samples per symbol]
//   kova-eqsamples pack <zinnia model> <resource>
#include "recognition/EquationInk.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "samples" && argc >= 3) {
        const int n = argc > 3 ? std::atoi(argv[3]) : 60;
        std::ofstream out(argv[2], std::ios::binary);
        out << eqink::trainingText(n > 0 ? n : 60, 20140917u);
        return out ? 0 : 1;
    }
    if (mode == "pack" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        std::ostringstream model;
        model << in.rdbuf();
        if (!in || model.str().empty()) {
            std::cerr << "kova-eqsamples: cannot read " << argv[2] << '\n';
            return 1;
        }
        std::ofstream out(argv[3], std::ios::binary);
        out << "eqak 1\n" << model.str();
        return out ? 0 : 1;
    }
    std::cerr << "usage: kova-eqsamples samples <file> [n] | pack <model> <resource>\n";
    return 2;
}
