"""Writes the service's contract (openapi.yaml) as JSON text in a C++ source file, so the
program checks requests against it without the source tree at hand."""

import json
import sys

import yaml

DELIMITER = "contract"

with open(sys.argv[1], encoding="utf-8") as source:
    document = yaml.safe_load(source)
text = json.dumps(document, default=str, ensure_ascii=False, separators=(",", ":"))
if ")" + DELIMITER + '"' in text:
    sys.exit("the contract contains the raw-string delimiter")
with open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write('#include "contract/api_contract.hpp"\n\n')
    out.write("namespace korvel::service {\n\n")
    out.write('const char* const built_in_contract_json = R"' + DELIMITER + "(")
    out.write(text)
    out.write(")" + DELIMITER + '";\n\n}  // namespace korvel::service\n')
