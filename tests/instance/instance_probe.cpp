// Takes the single-instance marker named on the command line, says whether another
// copy held it ("exists") or not ("first"), and keeps it until its input closes.
#include "app/single_instance.h"

#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: instance_probe NAME\n";
        return 2;
    }
    const SingleInstanceGuard guard(argv[1]);
    if (!guard.error().empty())
        std::cerr << "error: " << guard.error() << std::endl;
    std::cout << (guard.alreadyExists() ? "exists" : "first") << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
