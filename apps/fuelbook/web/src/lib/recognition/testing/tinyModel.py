#!/usr/bin/python3
# A tiny stand-in for the handwriting model with the same signature: input "x",
# float32 [1, 3, 48, 320]; output float32 [1, 6, 7] over the character list
# ["0", "1", "2", "4", "A", " "] and the CTC blank. Its scores spell "A12" greedily;
# at the first two steps "4" comes second to "A", so a numeric reading gives "412".
# The output adds 0 × the mean of the input, so the input is part of the graph.
#   /usr/bin/python3 tinyModel.py OUT.onnx
import sys
import numpy as np
import onnx
from onnx import helper, TensorProto, numpy_helper

BLANK, ZERO, ONE, TWO, FOUR, A, SPACE = range(7)
steps = [A, A, BLANK, ONE, TWO, TWO]
second = {0: FOUR, 1: FOUR}
scores = np.full((1, len(steps), 7), -4.0, dtype=np.float32)
for t, k in enumerate(steps):
    scores[0, t, k] = 5.0
    if t in second:
        scores[0, t, second[t]] = 3.0

nodes = [
    helper.make_node('ReduceMean', ['x'], ['mean'], keepdims=0),
    helper.make_node('Mul', ['mean', 'zero'], ['nothing']),
    helper.make_node('Add', ['scores', 'nothing'], ['y']),
]
graph = helper.make_graph(
    nodes, 'tiny-recognizer',
    [helper.make_tensor_value_info('x', TensorProto.FLOAT, [1, 3, 48, 320])],
    [helper.make_tensor_value_info('y', TensorProto.FLOAT, [1, len(steps), 7])],
    [numpy_helper.from_array(scores, 'scores'), numpy_helper.from_array(np.array(0.0, dtype=np.float32), 'zero')],
)
model = helper.make_model(graph, opset_imports=[helper.make_opsetid('', 13)], producer_name='tolvar-tests')
model.ir_version = 8
model.doc_string = 'A test model of the recognizer signature; its text is fixed.'
onnx.checker.check_model(model)
onnx.save(model, sys.argv[1])
